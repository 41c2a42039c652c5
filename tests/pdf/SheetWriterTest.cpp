// SPDX-License-Identifier: GPL-3.0-or-later
// The writer of a document's sheets: every sheet handed over reaches the file in order when the
// document is finished; an abandoned document, or one without sheets, leaves no file.

#include "pdf/SheetWriter.h"

#include "pdf/SheetImages.h"
#include "render/PageCanvas.h"
#include "support/PdfOutput.h"
#include "support/Printing.h"
#include "support/RenderOutput.h"
#include "support/TestOutput.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// A sheet of paper with one grid line, its row given by `mark`, so that the pages can be told
// apart; a test failure when it cannot be made.
std::shared_ptr<const SheetImages> Sheet(int32_t mark)
{
    CPageCanvas canvas;
    auto images = std::make_shared<SheetImages>();
    EXPECT_EQ(canvas.Create(300, 200, 32), CanvasError::None);
    EXPECT_TRUE(canvas.Clear());
    canvas.DrawHLine(0, mark, 299);
    EXPECT_EQ(MakeSheetImages(canvas, QRect(0, 0, 300, 200), *images), SheetImagesResult::Made);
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

// How many sheets a document is handed and how it ends: what Finish tells, or abandoned.
struct EndingCase
{
    const char* name;
    int sheets;
    std::optional<PdfWriteResult> finished; // none: abandoned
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
            ASSERT_EQ(writer.Add(Sheet(10 + 20 * i)), PdfWriteResult::Written) << "sheet " << i;
        }
        if (!row.finished) {
            writer.Abandon();
        } else {
            EXPECT_EQ(writer.Finish(), *row.finished);
        }
    }
    if (row.finished != PdfWriteResult::Written) {
        EXPECT_FALSE(QFile::exists(pdf));
        return;
    }
    EXPECT_EQ(PdfTitle(pdf).value_or(QString()).toStdString(), "새김틀");
    ASSERT_EQ(PdfPageCount(pdf).value_or(-1), row.sheets);
    for (int i = 0; i < row.sheets; ++i) {
        EXPECT_EQ(MarkOn(pdf, i + 1), 10 + 20 * i) << "page " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SheetWriterEnding,
    testing::Values(EndingCase{"Finished", 3, PdfWriteResult::Written},
                    EndingCase{"AbandonedAfterTwoSheets", 2, std::nullopt},
                    EndingCase{"AbandonedBeforeAnySheet", 0, std::nullopt},
                    EndingCase{"FinishedWithoutSheets", 0, PdfWriteResult::NoSheets}),
    RowName());

// A sheet handed over again (a later copy) is drawn again from the images already in the file.
TEST(SheetWriter, ASheetHandedOverAgainIsWrittenOnce)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"copies.pdf"_s);
    const std::shared_ptr<const SheetImages> sheet = Sheet(30);
    {
        CSheetWriter writer(IntoFile(pdf));
        for (const std::shared_ptr<const SheetImages>& each : {sheet, Sheet(50), sheet})
            ASSERT_EQ(writer.Add(each), PdfWriteResult::Written);
        ASSERT_EQ(writer.Finish(), PdfWriteResult::Written);
    }
    ASSERT_EQ(PdfPageCount(pdf).value_or(-1), 3);
    EXPECT_EQ(MarkOn(pdf, 1), 30);
    EXPECT_EQ(MarkOn(pdf, 2), 50);
    EXPECT_EQ(MarkOn(pdf, 3), 30);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("/Subtype /Image"), 2);
}

// A file that fills up as it is written: the document is refused, not reported as written, and
// the system's reason is told.
TEST(SheetWriter, AFileThatFillsUpIsRefused)
{
    if (!QFile::exists(u"/dev/full"_s))
        GTEST_SKIP() << "the system has no /dev/full";
    CSheetWriter writer(IntoFile(u"/dev/full"_s));
    for (int i = 0; i < 3; ++i)
        writer.Add(Sheet(10 + 20 * i));
    EXPECT_EQ(writer.Finish(), PdfWriteResult::WriteFailed);
    EXPECT_EQ(writer.Cause(), std::errc::no_space_on_device) << writer.Cause().message();
}

// A file that cannot be made: the document is refused with the system's reason, and nothing
// more is taken.
TEST(SheetWriter, ARefusedDocumentTakesNoMoreSheets)
{
    QTemporaryDir dir;
    CSheetWriter writer(IntoFile(dir.filePath(u"missing/refused.pdf"_s)));
    PdfWriteResult taken = PdfWriteResult::Written;
    for (int i = 0; i < 20 && taken == PdfWriteResult::Written; ++i) {
        taken = writer.Add(Sheet(10));
    }
    EXPECT_EQ(taken, PdfWriteResult::OpenFailed);
    EXPECT_EQ(writer.Finish(), PdfWriteResult::OpenFailed);
    EXPECT_EQ(writer.Cause(), std::errc::no_such_file_or_directory) << writer.Cause().message();
}

namespace {

// Whether the receiver of a spool file takes it, and what Finish then tells.
struct SendCase
{
    const char* name;
    bool takes;
    PdfWriteResult finished;
};

class SheetWriterSend : public testing::TestWithParam<SendCase>
{
};

} // namespace

// A document with a receiver is written whole into a spool file of the writer's own, which the
// receiver is given once; the writer tells whether the receiver took it.
TEST_P(SheetWriterSend, TheReceiverGetsTheWholeDocument)
{
    const SendCase& row = GetParam();
    QTemporaryDir dir;
    SheetDocument document = IntoFile(dir.filePath(u"unused.pdf"_s));
    int sent = 0;
    std::optional<int> pages;
    document.send = [&](const QString& spoolFile) {
        ++sent;
        pages = PdfPageCount(spoolFile);
        return row.takes;
    };
    CSheetWriter writer(std::move(document));
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(writer.Add(Sheet(10 + 20 * i)), PdfWriteResult::Written);
    EXPECT_EQ(writer.Finish(), row.finished);
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(pages.value_or(-1), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"unused.pdf"_s)));
}

INSTANTIATE_TEST_SUITE_P(
    Receivers, SheetWriterSend,
    testing::Values(SendCase{"TakesIt", true, PdfWriteResult::Written},
                    SendCase{"DoesNotTakeIt", false, PdfWriteResult::NotTaken}),
    RowName());
