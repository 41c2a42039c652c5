// Qt's own texts in Korean, beside the program's.

#include "ui/Translation.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace saegimteul;

using namespace Qt::StringLiterals;

class TranslationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qtsOwnButtonsSpeakKorean()
    {
        QMessageBox english(QMessageBox::NoIcon, u"새김틀"_s, u"x"_s, QMessageBox::Ok);
        QCOMPARE(english.button(QMessageBox::Ok)->text().remove(u'&'), u"OK"_s);

        QVERIFY2(InstallKoreanTranslation(*QCoreApplication::instance()),
                 "qtbase_ko.qm is not installed (qt6-translations-l10n)");
        QMessageBox korean(QMessageBox::NoIcon, u"새김틀"_s, u"x"_s, QMessageBox::Ok);
        QCOMPARE(korean.button(QMessageBox::Ok)->text().remove(u'&'), u"확인"_s);
    }
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
