// SPDX-License-Identifier: GPL-3.0-or-later
// What the dialog's texts say and how they fit. Shrunk to a small screen, its fonts and the
// style's decorations shrink with its rectangles, so that every text still fits its control and
// no control covers another; the glyph check names a character no face draws by its code point
// and line, and a list that makes no cards is told what it lacks. Run on a screen smaller than the
// dialog at its smallest, on 1920 × 1080 at twice the scale, and on a laptop's.

#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "ui/MainDlg.h"

#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <cmath>

using namespace saegimteul;

using namespace Qt::StringLiterals;

class MainDlgTextsTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;
    QString m_data;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
        m_data = m_home.MakeData(u"data"_s, {{u"words.txt"_s, 60}});
        // The glyph check's two lines at their longest: a Hanja of another face and more
        // characters of no face than are named.
        WriteFile(m_data + u"/words.txt"_s,
                  ListOf(60) + u"丂 교\n\uE000 가\n\U000F0001 나\n\uE002 다\n"_s.toUtf8());
    }

    void everyTextFitsItsControl()
    {
        AppSettings settings;
        settings.toPrint = 3; // two-sided: the preview's place names the side too
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // Shrunk, and on the small screen no further than to 0.6 of its size, where the
        // 12-pixel font is 7 pixels.
        const QRect area = dialog.screen()->availableGeometry();
        const double scale =
            std::max(0.6, std::min((area.width() - 40) / 985.0, (area.height() - 40) / 812.0));
        QVERIFY2(scale < 1.0, qPrintable(dialog.screen()->name()));
        QCOMPARE(dialog.size(),
                 QSize(int(std::lround(985 * scale)), int(std::lround(812 * scale))));
        QCOMPARE(dialog.font().pixelSize(), int(std::lround(12 * scale)));
        QCOMPARE(dialog.screen()->name() == u"small"_s, scale == 0.6);

        QVERIFY(!Control<QLabel>(dialog, u"glyphLine"_s)->text().isEmpty());
        const QStringList cut = CutTexts(dialog);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QWidget* one : controls) {
            for (const QWidget* other : controls) {
                QVERIFY2(one == other || !one->geometry().intersects(other->geometry()),
                         qPrintable(one->objectName() + u" covers "_s + other->objectName()));
            }
        }
    }

    void missingCharactersAreNamedByCodePointAndLine_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("a Hanja") << u"[data]\n\uE000 가\n"_s
                                 << u"인쇄할 수 없는 글자 1자: U+E000, 2행"_s << u"U+E000, 2행"_s;
        QTest::newRow("beyond 16 bits, in a reading, after blank and other lines")
            << u"[data]\n\n天\n; 地\n天 하\U000F0001\n"_s
            << u"인쇄할 수 없는 글자 1자: U+F0001, 5행"_s << u"U+F0001, 5행"_s;
        QTest::newRow("more than are named, each at its first line")
            << u"[data]\n\uE000 가\n\uE001 나\n\uE000 다\n\uE002 라\uE001\n"_s
            << u"인쇄할 수 없는 글자 3자: U+E000, 2행; U+E001, 3행; …"_s
            << u"U+E000, 2행\nU+E001, 3행\nU+E002, 5행"_s;
        QTest::newRow("none") << u"[data]\n天 하늘\n"_s << QString() << QString();
    }

    void missingCharactersAreNamedByCodePointAndLine()
    {
        QFETCH(QString, list);
        QFETCH(QString, line);
        QFETCH(QString, tooltip);
        // The face that draws every Hanja here, so that only the characters of no face are told.
        if (!QFontDatabase::families().contains(u"Noto Serif CJK KR"_s))
            QSKIP("fonts-noto-cjk is not installed");
        const QString folder =
            m_home.FilePath(u"glyphs/"_s + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        WriteFile(folder + u"/list.txt"_s, list.toUtf8());
        AppSettings settings;
        settings.fontName = u"Noto Serif CJK KR"_s.toStdU16String();
        CMainDlg dialog(settings, folder.toStdString());
        dialog.show();
        const QLabel* glyphs = Control<QLabel>(dialog, u"glyphLine"_s);
        QCOMPARE(glyphs->text(), line);
        QCOMPARE(glyphs->toolTip(), tooltip);
    }

    // A list that makes no cards is told in the message box as it always was, then what the
    // file lacks and how to mend it, then the file.
    void aBrokenListIsToldHowToMendIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QString one = u"데이타 읽기 실패(1)"_s;
        const QString two = u"데이타 읽기 실패(2)"_s;
        const QString empty =
            u"파일이 비어 있습니다. 첫 줄에 [data], 그 아래에 “天 하늘 천”처럼 적어 주세요."_s;
        QTest::newRow("no bytes") << QByteArray() << QStringList{one, empty};
        QTest::newRow("blank lines") << QByteArray("\n  \r\n") << QStringList{one, empty};
        QTest::newRow("an image")
            << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
            << QStringList{one, u"텍스트 파일이 아닙니다. UTF-8 텍스트로 저장해 주세요."_s};
        QTest::newRow("no [data] line")
            << QByteArray("天 하늘\n")
            << QStringList{one, u"[data] 줄이 없습니다. 단어들 위에 [data] 한 줄을 넣어 주세요."_s};
        QTest::newRow("nothing below [data]")
            << QByteArray("[data]\n; 天 하늘\n")
            << QStringList{
                   one,
                   u"[data] 아래에 단어가 없습니다. “天 하늘 천”처럼 한 줄에 한 자씩 적어 주세요."_s};
        QTest::newRow("no readings")
            << QByteArray("[data]\n天\n地\n")
            << QStringList{
                   two,
                   u"읽기가 있는 줄이 없습니다. 한자 뒤에 한 칸 띄우고 “天 하늘 천”처럼 읽기를 적어 주세요."_s};
    }

    void aBrokenListIsToldHowToMendIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString folder =
            m_home.FilePath(u"broken/"_s + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        WriteFile(folder + u"/broken.txt"_s, bytes);
        AppSettings settings;
        CMainDlg dialog(settings, folder.toStdString());
        const SeenBox seen = RunDismissingBoxes([&] { dialog.show(); });
        VerifyProgramMessage(seen, &dialog, (lines << u"broken.txt"_s).join(u'\n'));
    }
};

QTEST_MAIN(MainDlgTextsTest)
#include "MainDlgTextsTest.moc"
