// The writer of a document's sheets: every sheet handed over reaches the file in order when the
// document is finished; an abandoned document, or one without sheets, leaves no file.

#include "pdf/SheetWriter.h"

#include "PrintTestSupport.h"
#include "pdf/SheetImages.h"
#include "render/PageCanvas.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// A sheet of paper with one grid line, its row given by `mark`, so that the pages can be told
// apart.
std::shared_ptr<const SheetImages> Sheet(int32_t mark)
{
    CPageCanvas canvas;
    auto images = std::make_shared<SheetImages>();
    if (canvas.Create(300, 200, 32) == CanvasError::None && canvas.Clear()) {
        canvas.DrawHLine(0, mark, 299);
        MakeSheetImages(canvas, QRect(0, 0, 300, 200), *images);
    }
    return images;
}

// A document into the PDF file `pdf` on A4 sheets in landscape orientation at 150 dpi, with no
// margins, as MakePdfPrinter sets its printer up.
SheetDocument IntoFile(const QString& pdf)
{
    const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    return SheetDocument{.layout = RasterLayoutOf(page, 150), .title = u"새김틀"_s, .file = pdf};
}

// The row of the line on `page` of the file at 150 dpi; -1 when there is none.
int MarkOn(const QString& pdf, int page)
{
    const QImage sheet = RasterisePage(pdf, page, 150, QRect(0, 0, 300, 200));
    for (int y = 0; y < sheet.height(); ++y) {
        if (qGray(sheet.pixel(150, y)) < 128) {
            return y;
        }
    }
    return -1;
}

} // namespace

namespace {

// How many sheets a document is handed, how it ends, and whether it goes out.
struct EndingCase
{
    const char* name;
    int sheets;
    bool abandon;
    bool sent;
};

class SheetWriterEnding : public testing::TestWithParam<EndingCase>
{
protected:
    QTemporaryDir m_dir;
};

} // namespace

TEST_P(SheetWriterEnding, EverySheetHandedOverGoesOut)
{
    const EndingCase& row = GetParam();
    const QString pdf = m_dir.filePath(QString::fromUtf8(row.name) + u".pdf"_s);
    {
        CSheetWriter writer(IntoFile(pdf));
        for (int i = 0; i < row.sheets; ++i) {
            ASSERT_TRUE(writer.Add(Sheet(10 + 20 * i))) << "sheet " << i;
        }
        if (row.abandon) {
            writer.Abandon();
        } else {
            EXPECT_EQ(writer.Finish(), row.sent);
        }
    }
    if (!row.sent) {
        EXPECT_FALSE(QFile::exists(pdf));
        return;
    }
    EXPECT_EQ(PdfTitle(pdf).value_or(QString()).toStdString(), "새김틀");
    ASSERT_EQ(PdfPageCount(pdf).value_or(-1), row.sheets);
    for (int i = 0; i < row.sheets; ++i) {
        EXPECT_EQ(MarkOn(pdf, i + 1), 10 + 20 * i) << "page " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, SheetWriterEnding,
                         testing::Values(EndingCase{"Finished", 3, false, true},
                                         EndingCase{"AbandonedAfterTwoSheets", 2, true, false},
                                         EndingCase{"AbandonedBeforeAnySheet", 0, true, false},
                                         EndingCase{"FinishedWithoutSheets", 0, false, false}),
                         [](const testing::TestParamInfo<EndingCase>& row) {
                             return row.param.name;
                         });

// A sheet handed over again (a later copy) is drawn again from the images already in the file.
TEST(SheetWriter, ASheetHandedOverAgainIsWrittenOnce)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"copies.pdf"_s);
    const std::shared_ptr<const SheetImages> sheet = Sheet(30);
    {
        CSheetWriter writer(IntoFile(pdf));
        ASSERT_TRUE(writer.Add(sheet) && writer.Add(Sheet(50)) && writer.Add(sheet));
        ASSERT_TRUE(writer.Finish());
    }
    ASSERT_EQ(PdfPageCount(pdf).value_or(-1), 3);
    EXPECT_EQ(MarkOn(pdf, 1), 30);
    EXPECT_EQ(MarkOn(pdf, 2), 50);
    EXPECT_EQ(MarkOn(pdf, 3), 30);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("/Subtype /Image"), 2);
}

// A file that fills up as it is written: the document is refused, not reported as written.
TEST(SheetWriter, AFileThatFillsUpIsRefused)
{
    if (!QFile::exists(u"/dev/full"_s))
        GTEST_SKIP() << "the system has no /dev/full";
    CSheetWriter writer(IntoFile(u"/dev/full"_s));
    for (int i = 0; i < 3; ++i)
        writer.Add(Sheet(10 + 20 * i));
    EXPECT_FALSE(writer.Finish());
}

// A file that cannot be written: the document is refused and nothing more is taken.
TEST(SheetWriter, ARefusedDocumentTakesNoMoreSheets)
{
    QTemporaryDir dir;
    CSheetWriter writer(IntoFile(dir.filePath(u"missing/refused.pdf"_s)));
    bool taken = true;
    for (int i = 0; i < 20 && taken; ++i) {
        taken = writer.Add(Sheet(10));
    }
    EXPECT_FALSE(taken);
    EXPECT_FALSE(writer.Finish());
}
