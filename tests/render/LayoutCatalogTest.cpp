// SPDX-License-Identifier: GPL-3.0-or-later
// The label templates read as layouts: what a file that is not read through tells, and that the
// files are read only for a name no built-in has.

#include "render/LayoutCatalog.h"

#include "render/LayoutTemplateFile.h"
#include "support/ScratchFolder.h"

#include <QString>
#include <algorithm>
#include <gtest/gtest.h>

using namespace saegimteul;

namespace {

struct FaultRow
{
    const char* name;
    const char* xml;
    TemplateRead result;
    // Counted from 1 over the whole file, kHead included; 0 where there is no fault.
    int64_t line; // of the first fault
    // The template in kHead counts too: 1 means it was kept although a later one has a fault, 0
    // that a malformed file hands out nothing at all.
    size_t read;  // templates read all the same
};

// A good template on line 2, for a fault after it.
constexpr const char* kHead = "<Glabels-templates>\n"
                              "<Template brand=\"B\" part=\"1\" size=\"A4\"><Label-rectangle "
                              "width=\"1in\" height=\"1in\"><Layout nx=\"1\" ny=\"1\"/>"
                              "</Label-rectangle></Template>\n";

TEST(LabelTemplates, TellTheFirstFaultAndItsLine)
{
    const std::string head = kHead;
    const FaultRow rows[] = {
        {"well formed", "</Glabels-templates>\n", TemplateRead::Ok, 0, 1},
        {"cut short", "<Template brand=\"B\" part=\"2\" size=\"A4\">\n", TemplateRead::Malformed, 4,
         0},
        {"a length in no unit of ours",
         "<Template brand=\"B\" part=\"2\" size=\"A4\">\n<Label-rectangle width=\"1furlong\" "
         "height=\"1in\"><Layout nx=\"1\" ny=\"1\"/></Label-rectangle></Template>\n"
         "</Glabels-templates>\n",
         TemplateRead::Incomplete, 4, 1},
        {"a length too long for a number in millimetres",
         "<Template brand=\"B\" part=\"2\" size=\"A4\">\n<Label-rectangle width=\"1e308cm\" "
         "height=\"1in\"><Layout nx=\"1\" ny=\"1\"/></Label-rectangle></Template>\n"
         "</Glabels-templates>\n",
         TemplateRead::Incomplete, 4, 1},
        {"a paper none names",
         "<Template brand=\"B\" part=\"2\" size=\"B12\"/>\n</Glabels-templates>\n",
         TemplateRead::Incomplete, 3, 1},
        {"no grid",
         "<Template brand=\"B\" part=\"2\" size=\"A4\"><Label-rectangle "
         "width=\"1in\" height=\"1in\"><Layout nx=\"0\" ny=\"1\"/></Label-rectangle>"
         "</Template>\n</Glabels-templates>\n",
         TemplateRead::Incomplete, 3, 1},
    };
    CScratchFolder folder;
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile(folder / "t.xml", head + row.xml);
        // Made anew for each row, so that the count and the line come from this read alone.
        std::vector<LabelTemplate> templates;
        TemplateFault fault;
        EXPECT_EQ(ReadLabelTemplates(folder / "t.xml", {}, templates, fault), row.result);
        EXPECT_EQ(fault.line, row.line) << fault.what;
        EXPECT_EQ(templates.size(), row.read);
    }
}

// One bad paper does not cost the others: A5 is kept, and Huge is left out with its line told.
// 1e308 inches times 25.4 overflows a double, so it has no length in millimetres. A5 gives its
// height in centimetres, 21cm, to show that units are converted to 210 mm.
TEST(LabelTemplates, ReadOnlyPaperSizesOfALength)
{
    CScratchFolder folder;
    WriteFile(folder / "paper-sizes.xml",
              "<Glabels-paper-sizes>\n"
              "<Paper-size id=\"A5\" width=\"148mm\" height=\"21cm\"/>\n"
              "<Paper-size id=\"Huge\" width=\"1e308in\" height=\"1in\"/>\n"
              "</Glabels-paper-sizes>\n");
    PaperSizes papers;
    TemplateFault fault;
    EXPECT_EQ(ReadPaperSizes(folder / "paper-sizes.xml", papers, fault), TemplateRead::Incomplete);
    EXPECT_EQ(fault.line, 3) << fault.what;
    ASSERT_EQ(papers.size(), 1u);
    EXPECT_DOUBLE_EQ(papers.at("A5").heightMm, 210);
}

TEST(LayoutCatalog, ReadsTheFilesOnlyForANameNoBuiltInHas)
{
    CScratchFolder folder;
    // The first template in this file is good, but the file breaks off after it, so it is
    // malformed and gives none. The one layout found later as "B 1" is therefore that of good.xml.
    WriteFile(folder / "user/broken.xml", std::string(kHead) + "<Template");
    WriteFile(folder / "user/good.xml", std::string(kHead) + "</Glabels-templates>\n");
    std::vector<std::filesystem::path> skipped;
    // Nothing creates the folder "none", and the checks on skipped also show that a missing folder
    // is not reported. The callback holds a reference to skipped, which is declared first so that
    // it outlives the catalog.
    CLayoutCatalog catalog(folder / "user", {folder / "none"},
                           [&](const SkippedTemplates& file) { skipped.push_back(file.file); });

    // This has to come before any call that reads the files: skipped being still empty afterwards
    // is the proof that none was read, as reading would have reported broken.xml.
    for (const CardLayout& layout : BuiltInLayouts())
        ASSERT_NE(catalog.Find(layout.name), nullptr) << layout.name;
    EXPECT_TRUE(skipped.empty());
    // Listing the layouts is what makes the catalog read its folders. The list holds the built-ins
    // as well, hence their number plus the one label.
    EXPECT_EQ(catalog.OwnLayouts().size(), BuiltInLayouts().size() + 1);
    EXPECT_EQ(skipped, std::vector{folder / "user/broken.xml"});
    // A label's name is its brand and part with a space between; its width of 1in comes out as
    // 25.4 mm.
    const CardLayout* label = catalog.Find("B 1");
    ASSERT_NE(label, nullptr);
    EXPECT_DOUBLE_EQ(label->cardWidthMm, 25.4);
    EXPECT_EQ(catalog.Find("B 2"), nullptr);
    // Each file is read once: the broken one is told once.
    EXPECT_EQ(catalog.All().size(), BuiltInLayouts().size() + 1);
    EXPECT_EQ(skipped.size(), 1u);
}

// A layout the user makes goes into a file of its own and comes back as it was made: a turned A4
// sheet as A4, its outlines and margin, a name of one word; saved again, the file's new numbers
// stand for the name, listed once.
TEST(LayoutCatalog, ReadsALayoutSavedAsItWasMade)
{
    CScratchFolder folder;
    CLayoutCatalog catalog(folder / "user", {}, [](const SkippedTemplates&) {});
    CardLayout made = DefaultLayout();
    made.columns = 2;
    made.rows = 1;
    // Not 0, so that a margin lost in writing or reading would show.
    made.marginMm = 1.5;
    // ASSERT_EQ leaves only this lambda: after a failed save the file is not read, but the loop
    // goes on to its own checks.
    const auto save = [&] {
        ASSERT_EQ(SaveLayoutTemplate(folder / "user/Pairs.xml", made, QStringLiteral("Pairs")),
                  TemplateSaveResult::Saved);
        // The catalog does not look at its files again by itself, so it has to be told of each
        // save; without this the second round would still find 2 columns.
        catalog.ReadUserFile(folder / "user/Pairs.xml");
    };
    for (const int32_t columns : {2, 3}) {
        SCOPED_TRACE(columns);
        made.columns = columns;
        save();
        // Looked up again in each round, after the file was read, so no pointer from before a read
        // is used.
        const CardLayout* read = catalog.Find("Pairs");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->paper.name, kA4.name);
        EXPECT_EQ(read->orientation, Orientation::Landscape);
        EXPECT_EQ(read->columns, columns);
        EXPECT_EQ(read->rows, 1);
        EXPECT_TRUE(read->outlines);
        // The lengths pass through decimal text in the file, so they are compared within a
        // millionth of a millimetre. With a single row the vertical pitch places no card, yet it
        // has to come back too.
        for (const auto& [got, wanted] : {std::pair{read->marginMm, made.marginMm},
                                          {read->cardWidthMm, made.cardWidthMm},
                                          {read->cardHeightMm, made.cardHeightMm},
                                          {read->leftMm, made.leftMm},
                                          {read->topMm, made.topMm},
                                          {read->pitchXMm, made.pitchXMm},
                                          {read->pitchYMm, made.pitchYMm}})
            EXPECT_NEAR(got, wanted, 1e-6);
        const std::vector<CatalogLayout> own = catalog.OwnLayouts();
        EXPECT_EQ(
            std::count_if(own.begin(), own.end(),
                          [](const CatalogLayout& entry) { return entry.layout.name == "Pairs"; }),
            1);
    }
}

} // namespace
