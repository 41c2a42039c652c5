// SPDX-License-Identifier: GPL-3.0-or-later
// The font list: which faces are offered, in which order, and how the dialog's font combo box
// selects the saved face.

#include "ui/FontNameList.h"

#include "render/Fonts.h"
#include "render/GlyphCheck.h"
#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "ui/MainDlg.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

using Names = std::vector<std::u16string>;

// The defaults describe a face that is offered, so a test row spells out only the flag that gets
// its face refused.
FontFace Face(std::u16string name, bool regularScalable = true, bool text = true)
{
    return FontFace{std::move(name), regularScalable, text};
}

} // namespace

// QTest::addColumn and QFETCH carry values through QVariant, which needs both types declared as
// metatypes, outside any namespace.
Q_DECLARE_METATYPE(Names)
Q_DECLARE_METATYPE(std::vector<FontFace>)

class FontNameListTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;

private Q_SLOTS:
    // Runs once before the tests; if it fails, Qt Test runs none of them.
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
    }

    void collectFiltersAndDropsRepeats_data()
    {
        QTest::addColumn<std::vector<FontFace>>("faces");
        QTest::addColumn<Names>("names");
        QTest::newRow("a regular scalable text face is offered")
            << std::vector{Face(u"NanumGothic")} << Names{u"NanumGothic"};
        QTest::newRow("bold-only or raster is refused")
            << std::vector{Face(u"Heavy", false), Face(u"Fixed", false)} << Names{};
        QTest::newRow("symbol-only is refused")
            << std::vector{Face(u"Symbol", true, false)} << Names{};
        // Only a leading @ marks the vertical variant; the same sign at the end of a name does no
        // harm.
        QTest::newRow("vertical variant with @ is refused")
            << std::vector{Face(u"@NanumGothic"), Face(u"Nanum@")} << Names{u"Nanum@"};
        // A name is compared with the one just before it, not with the whole list: of B, B, A, B
        // the second B is dropped and the last one stays.
        QTest::newRow("a repeat in a row is listed once, one with others between twice")
            << std::vector{Face(u"B"), Face(u"B"), Face(u"A"), Face(u"B")}
            << Names{u"B", u"A", u"B"};
        QTest::newRow("names differing in case are both listed")
            << std::vector{Face(u"ab"), Face(u"AB")} << Names{u"ab", u"AB"};
        // The first empty name is dropped as if it repeated something; the one after A differs
        // from its neighbour and is listed.
        QTest::newRow("an empty name first equals the empty start")
            << std::vector{Face(u""), Face(u"A"), Face(u"")} << Names{u"A", u""};
    }

    void collectFiltersAndDropsRepeats()
    {
        QFETCH(std::vector<FontFace>, faces);
        QFETCH(Names, names);
        // The list gathers names from call to call, so each data row starts with a fresh one.
        FontNameList list;
        for (const FontFace& face : faces) {
            CollectFontFace(face, list);
        }
        QCOMPARE(list.names, names);
    }

    void sortIsOrdinal_data()
    {
        QTest::addColumn<Names>("input");
        QTest::addColumn<Names>("sorted");
        QTest::newRow("uppercase Latin, lowercase Latin, then Hangul")
            << Names{u"나눔고딕", u"bitstream", u"Zed", u"Arial", u"aa", u"은 바탕"}
            << Names{u"Arial", u"Zed", u"aa", u"bitstream", u"나눔고딕", u"은 바탕"};
        QTest::newRow("a prefix first, equal names together")
            << Names{u"Noto Sans", u"Noto", u"B", u"Noto", u"A"}
            << Names{u"A", u"B", u"Noto", u"Noto", u"Noto Sans"};
        // In UTF-16, U+20000 is the pair D840 DC00. Its first unit, D840, is below FF5E, although
        // the code point itself is above U+FF5E.
        QTest::newRow("by code units, not code points: U+20000 before U+FF5E")
            << Names{u"\uFF5E", u"\U00020000", u"\u00E9"}
            << Names{u"\u00E9", u"\U00020000", u"\uFF5E"};
        QTest::newRow("empty") << Names{} << Names{};
    }

    void sortIsOrdinal()
    {
        QFETCH(Names, input);
        QFETCH(Names, sorted);
        // Sorts in place, so input holds the result from here on.
        SortFontNames(input);
        QCOMPARE(input, sorted);
    }

    // The installed fonts, through the font database, once per process.
    void buildsOnceFromTheInstalledFonts()
    {
        // The list is one object for the whole process and must still be empty here, so this test
        // has to run before any other that shows a dialog.
        FontNameList& list = GetFontNameList();
        QCOMPARE(&GetFontNameList(), &list);
        QVERIFY(list.names.empty());
        AppSettings settings;
        {
            CMainDlg dialog(settings, m_home.FilePath(u"no data"_s).toStdString());
            dialog.show();
            QVERIFY(!list.names.empty());
            QCOMPARE(dialog.FontNames(), list.names);
            // The faces that draw Hanja, a separator, the rest.
            QComboBox* combo = dialog.findChild<QComboBox*>(u"fontCombo"_s);
            // The number of faces in the first group is also the index of the separator in the
            // combo box.
            const auto hanja = qsizetype(list.hanjaFaces);
            // Both groups must have a face, or the separator would not stand between two.
            QVERIFY(hanja > 0 && hanja < qsizetype(list.names.size()));
            QCOMPARE(combo->count(), int(list.names.size()) + 1);
            QVERIFY(combo->itemText(int(hanja)).isEmpty());
            QVERIFY(!(combo->model()->flags(combo->model()->index(int(hanja), 0)) &
                      Qt::ItemIsEnabled));
            // Past the separator an item's index is one ahead of its name's. With three Hanja
            // faces, item 2 is names[2], item 3 the separator and item 4 names[3].
            for (int i = 0; i < combo->count(); ++i) {
                if (i != hanja)
                    QCOMPARE(combo->itemText(i).toStdU16String(),
                             list.names[size_t(i < hanja ? i : i - 1)]);
            }
        }
        // Each group sorted; a face that draws Hanja draws 漢 itself (the program's two stand
        // for faces that do), and Nimbus, when installed, draws none.
        const auto hanjaEnd = list.names.begin() + qsizetype(list.hanjaFaces);
        // The two groups are sorted apart, so the list as a whole need not be in order. Within a
        // group equal names would be neighbours, which is what the search for repeats below relies
        // on.
        QVERIFY(std::is_sorted(list.names.begin(), hanjaEnd));
        QVERIFY(std::is_sorted(hanjaEnd, list.names.end()));
        for (auto name = list.names.begin(); name != list.names.end(); ++name) {
            const QString face = QString::fromStdU16String(*name);
            const bool drawn = *name == u"맑은 고딕" || *name == u"궁서" ||
                               CGlyphCheck(face).SourceOf(U'\u6F22') == GlyphSource::Face;
            // This holds one way only: a face that draws the character must be in the first group,
            // but a face in that group is not required here to draw it.
            QVERIFY2(!drawn || name < hanjaEnd, qPrintable(face));
            // Passes as well when the face is not installed, since no name then equals it.
            QVERIFY2(face != u"Nimbus Sans"_s || name >= hanjaEnd, qPrintable(face));
        }
        QVERIFY(std::none_of(list.names.begin(), list.names.end(),
                             [](const std::u16string& name) { return name.starts_with(u'@'); }));
        // Installed families only, each once by its plain name, and the program's two faces.
        QVERIFY(std::adjacent_find(list.names.begin(), list.names.end()) == list.names.end());
        for (const std::u16string& name : list.names) {
            // These are generic aliases that the font system resolves to some installed family,
            // not families themselves.
            QVERIFY2(name != u"Sans Serif" && name != u"Serif" && name != u"Monospace",
                     qPrintable(QString::fromStdU16String(name)));
            // Qt adds the foundry in brackets, as in "Name [Foundry]", when several foundries
            // supply one family.
            QVERIFY2(name.find(u" [") == std::u16string::npos,
                     qPrintable(QString::fromStdU16String(name)));
        }
        // binary_search needs the sorted range checked above, so it stops at the end of the first
        // group.
        for (const std::u16string face : {u"맑은 고딕", u"궁서"}) {
            QVERIFY(std::binary_search(list.names.begin(), hanjaEnd, face));
        }

        // A second dialog takes the same list without enumerating again.
        list.names.push_back(u"\uFFFF marker");
        // The marker is in no installed font's name, so finding it in this dialog shows that the
        // list was not built anew. U+FFFF is the highest code unit, so it would stay last even
        // after an ordinal sort.
        CMainDlg again(settings, m_home.FilePath(u"no data"_s).toStdString());
        again.show();
        QCOMPARE(again.FontNames().back(), u"\uFFFF marker");
        // The list outlives this test, so the marker must go before later tests open their
        // dialogs.
        list.names.pop_back();
    }

    void savedFaceIsSelected_data()
    {
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<bool>("selected");
        QTest::newRow("an offered face") << u"NanumGothic"_s << true;
        QTest::newRow("the first run's face") << u"맑은 고딕"_s << true;
        QTest::newRow("the Hanja's own face") << u"궁서"_s << true;
        // The saved name must match to the letter; a case-blind search would select NanumGothic
        // here.
        QTest::newRow("differs only in case") << u"nanumgothic"_s << false;
        // Begins with the name of an offered face, so a match on the prefix alone would show up.
        QTest::newRow("not installed") << u"맑은 고딕 Missing"_s << false;
    }

    void savedFaceIsSelected()
    {
        QFETCH(QString, fontName);
        QFETCH(bool, selected);
        // The first row expects this family to be installed; without it every row is skipped, not
        // just that one.
        if (!QFontDatabase::families().contains(u"NanumGothic"_s)) {
            QSKIP("fonts-nanum is not installed");
        }
        AppSettings settings;
        // Set before the dialog is built, as a setting read at the program's start would be.
        settings.fontName = fontName.toStdU16String();
        CMainDlg dialog(settings, m_home.FilePath(u"no data"_s).toStdString());
        dialog.show();
        QComboBox* combo = dialog.findChild<QComboBox*>(u"fontCombo"_s);
        // A combo box with nothing selected has the index -1.
        QCOMPARE(combo->currentIndex() >= 0, selected);
        if (selected) {
            QCOMPARE(combo->currentText(), fontName);
        }
        // The saved face stays the one in use either way.
        QCOMPARE(QString::fromStdU16String(settings.fontName), fontName);
    }
};

// Supplies main with a QApplication, which the dialogs need. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(FontNameListTest)
#include "FontNameListTest.moc"
