// SPDX-License-Identifier: GPL-3.0-or-later
// The window's languages: the one the environment asks for, Qt's own texts in Korean beside the
// program's, and an English translation of every text the window shows.

#include "ui/Translation.h"

#include "settings/Names.h"
#include "ui/QtText.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// Hangul syllables: what no English text holds.
const QRegularExpression kHangul(u"[\uAC00-\uD7A3]"_s);

// Every Korean text of the window: the Korean UTF-16 literals of Messages.h, which holds them
// all, and the window's title.
QSet<QString> KoreanTexts()
{
    QFile header(QStringLiteral(SAEGIMTEUL_MESSAGES_HEADER));
    if (!header.open(QIODevice::ReadOnly))
        return {};
    const QString source = QString::fromUtf8(header.readAll());
    QSet<QString> texts{Text(kProgramName)};
    static const QRegularExpression literal(u"\\bu\"([^\"]*)\""_s);
    for (auto match = literal.globalMatch(source); match.hasNext();) {
        const QString text = match.next().captured(1);
        if (text.contains(kHangul))
            texts.insert(text);
    }
    return texts;
}

// The source texts of the English translation's source file.
QStringList TranslationSources()
{
    QFile file(QStringLiteral(SAEGIMTEUL_TRANSLATION_SOURCE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList sources;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"source")
            sources.append(xml.readElementText());
    }
    return xml.hasError() ? QStringList{} : sources;
}

} // namespace

class TranslationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qtsOwnButtonsSpeakKorean()
    {
        QMessageBox english(QMessageBox::NoIcon, u"새김틀"_s, u"x"_s, QMessageBox::Ok);
        QCOMPARE(english.button(QMessageBox::Ok)->text().remove(u'&'), u"OK"_s);

        QVERIFY2(InstallTranslation(*QCoreApplication::instance(), WindowLanguage::Korean),
                 "qtbase_ko.qm is not installed (qt6-translations-l10n)");
        QMessageBox korean(QMessageBox::NoIcon, u"새김틀"_s, u"x"_s, QMessageBox::Ok);
        QCOMPARE(korean.button(QMessageBox::Ok)->text().remove(u'&'), u"확인"_s);
    }

    void environmentChoosesTheLanguage_data()
    {
        QTest::addColumn<QStringList>("values"); // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        QTest::addColumn<bool>("english");
        const bool en = true;
        const bool ko = false;
        QTest::newRow("nothing set") << QStringList{{}, {}, {}, {}} << ko;
        QTest::newRow("LANG en_US.UTF-8") << QStringList{{}, {}, {}, u"en_US.UTF-8"_s} << en;
        QTest::newRow("LANG en") << QStringList{{}, {}, {}, u"en"_s} << en;
        QTest::newRow("LANG en_GB@euro") << QStringList{{}, {}, {}, u"en_GB@euro"_s} << en;
        QTest::newRow("LANG ko_KR.UTF-8") << QStringList{{}, {}, {}, u"ko_KR.UTF-8"_s} << ko;
        QTest::newRow("LANG C.UTF-8") << QStringList{{}, {}, {}, u"C.UTF-8"_s} << ko;
        QTest::newRow("LANG POSIX") << QStringList{{}, {}, {}, u"POSIX"_s} << ko;
        QTest::newRow("LANG eo, not en") << QStringList{{}, {}, {}, u"eo"_s} << ko;
        QTest::newRow("LANG enx, not en") << QStringList{{}, {}, {}, u"enx_US"_s} << ko;
        QTest::newRow("LC_MESSAGES over LANG")
            << QStringList{{}, {}, u"en_US.UTF-8"_s, u"ko_KR.UTF-8"_s} << en;
        QTest::newRow("LC_ALL over LC_MESSAGES")
            << QStringList{{}, u"C.UTF-8"_s, u"en_US.UTF-8"_s, u"en_US.UTF-8"_s} << ko;
        QTest::newRow("LANGUAGE over LC_ALL")
            << QStringList{u"en"_s, u"ko_KR.UTF-8"_s, {}, {}} << en;
        QTest::newRow("LANGUAGE's first of a list")
            << QStringList{u"en:ko"_s, {}, {}, u"C.UTF-8"_s} << en;
        QTest::newRow("LANGUAGE's first, Korean")
            << QStringList{u"ko:en"_s, {}, {}, u"en_US.UTF-8"_s} << ko;
    }

    void environmentChoosesTheLanguage()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, english);
        const char* const variables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
        for (int i = 0; i < 4; ++i) {
            // An empty value counts as not set, as the C library counts it.
            qputenv(variables[i], values[i].toUtf8());
        }
        QCOMPARE(EnvironmentLanguage() == WindowLanguage::English, english);
    }

    // A Korean text added without its English would show in Korean in the English window.
    void everyTextHasAnEnglishTranslation()
    {
        const QSet<QString> texts = KoreanTexts();
        QVERIFY2(texts.size() > 90, "the texts of Messages.h were not read");
        QTranslator english;
        QVERIFY2(english.load(u"saegimteul_en"_s, QStringLiteral(SAEGIMTEUL_TRANSLATIONS_DIR)),
                 "saegimteul_en.qm was not built");
        for (const QString& text : texts) {
            const QString translated = english.translate(kTextContext, text.toUtf8().constData());
            QVERIFY2(!translated.isEmpty(), qPrintable(u"no English for \"%1\""_s.arg(text)));
            QVERIFY2(!translated.contains(kHangul),
                     qPrintable(u"\"%1\" in English is \"%2\""_s.arg(text, translated)));
            // A format keeps its places: %1 and %2 of the Korean text stay in the English one.
            for (const QString& place : {u"%1"_s, u"%2"_s})
                QCOMPARE(translated.contains(place), text.contains(place));
        }
    }

    // A source text that is no text of the window any more, or one written twice, is left over.
    void theTranslationHoldsNoOtherText()
    {
        const QStringList sources = TranslationSources();
        QVERIFY2(!sources.isEmpty(), "the translation's source file was not read");
        const QSet<QString> texts = KoreanTexts();
        for (const QString& source : sources)
            QVERIFY2(texts.contains(source),
                     qPrintable(u"\"%1\" is no text of the window"_s.arg(source)));
        QCOMPARE(QSet<QString>(sources.begin(), sources.end()).size(), sources.size());
    }
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
