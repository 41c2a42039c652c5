// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/LayoutTemplateFile.h"

#include "render/LayoutCatalog.h"
#include "support/RenderOutput.h"
#include "support/ScratchFolder.h"
#include "support/TestOutput.h"

#include <QMap>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// Each element of `xml` by name, with its attributes; a parse error as an element "error".
QMap<QString, QMap<QString, QString>> Elements(const QByteArray& xml)
{
    // Elements of the same name share one entry, where a later attribute replaces an earlier one
    // of its name, so this suits documents in which each element checked occurs once.
    QMap<QString, QMap<QString, QString>> elements;
    QXmlStreamReader reader(xml);
    // atEnd() also turns true after a parse error, so malformed text ends the loop too.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The lookup makes the entry even when the element has no attributes, so contains() tells
        // whether an element was there.
        QMap<QString, QString>& attributes = elements[reader.name().toString()];
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            attributes[attribute.name().toString()] = attribute.value().toString();
    }
    if (reader.hasError())
        elements[u"error"_s][u"text"_s] = reader.errorString();
    return elements;
}

// The strings are the attribute values just as the file has to spell them, units included.
struct XmlCase
{
    const char* name;
    const char* layout; // a built-in
    const char* size;
    const char* width;
    const char* height;
    const char* outlines;
};

const XmlCase kXmlCases[] = {
    {"UprightA4", "a4-10-85x54", "A4", "210mm", "297mm", "false"},
    {"UprightLetter", "letter-10", "US-Letter", "215.9mm", "279.4mm", "false"},
    // A named paper is upright to label programs: a turned one goes by its width and height.
    {"TurnedA4", "a4-50", "Other", "297mm", "210mm", "true"},
};

class Xml : public testing::TestWithParam<XmlCase>
{
};

TEST_P(Xml, HoldsThePaperAndTheGrid)
{
    const XmlCase& c = GetParam();
    // Dereferenced unchecked, so each layout named in kXmlCases has to be a built-in.
    const CardLayout& layout = *FindLayout(c.layout);
    // The name is split at its first space only: the first word is the brand and all the rest,
    // "5371 big", the part.
    const auto elements = Elements(LayoutTemplateXml(layout, u"Avery 5371 big"_s));
    // Stops here on a parse error; the lookups below would otherwise give empty strings and bury
    // the cause under many failures.
    ASSERT_FALSE(elements.contains(u"error"_s)) << elements[u"error"_s][u"text"_s].toStdString();
    const QMap<QString, QString> sheet = elements[u"Template"_s];
    EXPECT_EQ(sheet[u"brand"_s], u"Avery"_s);
    EXPECT_EQ(sheet[u"part"_s], u"5371 big"_s);
    EXPECT_EQ(sheet[u"size"_s], QString::fromUtf8(c.size));
    EXPECT_EQ(sheet[u"width"_s], QString::fromUtf8(c.width));
    EXPECT_EQ(sheet[u"height"_s], QString::fromUtf8(c.height));
    EXPECT_EQ(sheet[u"saegimteul-outlines"_s], QString::fromUtf8(c.outlines));
    EXPECT_EQ(elements[u"Meta"_s][u"category"_s], u"card"_s);
    const QMap<QString, QString> card = elements[u"Label-rectangle"_s];
    // QString::number writes at most six significant digits by default, which is the spelling
    // expected of the lengths here and below.
    EXPECT_EQ(card[u"width"_s], QString::number(layout.cardWidthMm) + u"mm"_s);
    EXPECT_EQ(card[u"height"_s], QString::number(layout.cardHeightMm) + u"mm"_s);
    EXPECT_EQ(elements[u"Markup-margin"_s][u"size"_s], u"0mm"_s);
    const QMap<QString, QString> grid = elements[u"Layout"_s];
    EXPECT_EQ(grid[u"nx"_s].toInt(), layout.columns);
    EXPECT_EQ(grid[u"ny"_s].toInt(), layout.rows);
    EXPECT_EQ(grid[u"x0"_s], QString::number(layout.leftMm) + u"mm"_s);
    EXPECT_EQ(grid[u"y0"_s], QString::number(layout.topMm) + u"mm"_s);
    EXPECT_EQ(grid[u"dx"_s], QString::number(layout.pitchXMm) + u"mm"_s);
    EXPECT_EQ(grid[u"dy"_s], QString::number(layout.pitchYMm) + u"mm"_s);
}

INSTANTIATE_TEST_SUITE_P(LayoutTemplateFile, Xml, testing::ValuesIn(kXmlCases), RowName());

TEST(LayoutTemplateFile, OtherPaperGoesByItsPageAndAOneWordNameIsTheBrand)
{
    CardLayout layout = DefaultLayout();
    layout.paper = Paper{"Other", 100, 148};
    layout.orientation = Orientation::Portrait;
    // The characters <, & and the quote have to be escaped in the xml to come back unchanged
    // through the parser. The name has no space, so all of it is the brand.
    const auto elements = Elements(LayoutTemplateXml(layout, u"엽서<&\""_s));
    const QMap<QString, QString> sheet = elements[u"Template"_s];
    EXPECT_EQ(sheet[u"size"_s], u"Other"_s);
    EXPECT_EQ(sheet[u"width"_s], u"100mm"_s);
    EXPECT_EQ(sheet[u"height"_s], u"148mm"_s);
    EXPECT_EQ(sheet[u"brand"_s], u"엽서<&\""_s);
    // Holds for an empty part and for none at all, as a missing key gives an empty string.
    EXPECT_EQ(sheet[u"part"_s], QString());
}

struct FileNameCase
{
    const char* name;
    QString layoutName;
    QString file;
};

// For "../a/b" the leading dots go and both slashes turn into underscores, giving "_a_b". Dots
// further in stay, as in "hidden.cards". An empty result means that the name leaves nothing to
// call a file by. The name paper-sizes gets an underscore because paper-sizes.xml holds the paper
// sizes, not a template.
const FileNameCase kFileNames[] = {
    {"AsItIs", u"큰 카드"_s, u"큰 카드.xml"_s},
    {"SlashesBecomeUnderscores", u"../a/b"_s, u"_a_b.xml"_s},
    {"LeadingDotsDropped", u"..hidden.cards"_s, u"hidden.cards.xml"_s},
    {"OnlyDotsLeaveNothing", u"..."_s, QString()},
    {"EmptyLeavesNothing", QString(), QString()},
    {"NotThePaperSizesFile", u"paper-sizes"_s, u"paper-sizes_.xml"_s},
};

class FileName : public testing::TestWithParam<FileNameCase>
{
};

TEST_P(FileName, StaysOneVisibleFile)
{
    EXPECT_EQ(TemplateFileName(GetParam().layoutName), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(LayoutTemplateFile, FileName, testing::ValuesIn(kFileNames), RowName());

TEST(LayoutTemplateFile, SavingMakesTheFolderAndReplacesTheFileWhole)
{
    CScratchFolder scratch;
    // Neither a nor b exists yet, so the first save has to make both folders.
    const std::filesystem::path path = scratch / "a/b/cards.xml";
    ASSERT_EQ(SaveLayoutTemplate(path, DefaultLayout(), u"first"_s), TemplateSaveResult::Saved);
    ASSERT_EQ(SaveLayoutTemplate(path, *FindLayout("a4-8"), u"second"_s),
              TemplateSaveResult::Saved);
    // Compares the whole file, so anything left over from the first layout would show.
    EXPECT_EQ(ReadFile(path), LayoutTemplateXml(*FindLayout("a4-8"), u"second"_s).toStdString());
}

TEST(LayoutTemplateFile, AFileInTheFoldersPlaceIsNotSavedInto)
{
    // A plain file has the name the folder would need, so the folder cannot be made. The save has
    // to fail and leave that file's contents as they were.
    CScratchFolder scratch;
    WriteFile(scratch / "templates", "a file");
    EXPECT_EQ(SaveLayoutTemplate(scratch / "templates/cards.xml", DefaultLayout(), u"x"_s),
              TemplateSaveResult::NotSaved);
    EXPECT_EQ(ReadFile(scratch / "templates"), "a file");
}

TEST(LayoutTemplateFile, TheUsersFolderIsInTheDataHome)
{
    const char* kept = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv gave. The pointer itself is
    // afterwards only compared with null, to tell a variable that was unset from one that was set
    // but empty.
    const std::string before = kept != nullptr ? kept : "";
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    // EXPECT and not ASSERT, so that the environment is put back for the tests that follow even
    // when this fails.
    EXPECT_EQ(CLayoutCatalog::UserFolder(), "/data/home/Saegimteul/templates");
    if (kept != nullptr)
        ::setenv("XDG_DATA_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
