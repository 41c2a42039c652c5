// SPDX-License-Identifier: GPL-3.0-or-later
// Mending Qt's vector PDF files: a page of Qt's PDF engine gets the sheet's exact size; a file
// that is no PDF is left as it was.

#include "pdf/PdfMending.h"

#include "support/PdfOutput.h"
#include "support/Printing.h"
#include "support/TestOutput.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// A4 in points, as the print job mends Qt's whole ones (842 × 595) to.
const QSizeF kSheet(841.89, 595.28);

} // namespace

TEST(PdfMending, QtsPageGetsTheSheetsSize)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"vector.pdf"_s);
    {
        QPdfWriter writer(pdf);
        ASSERT_TRUE(writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF())));
        QPainter painter(&writer);
        painter.fillRect(QRect(100, 100, 400, 200), Qt::black);
    }
    ASSERT_EQ(PdfPageSize(pdf), QSizeF(842, 595));
    std::error_code cause(EIO, std::system_category());
    EXPECT_EQ(MendPdf(pdf, kSheet, cause), MendResult::Mended);
    EXPECT_FALSE(cause) << cause.message();
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(PdfPageSize(pdf), kSheet);
}

namespace {

// What lies at the path to be mended; null for nothing.
struct UnreadableCase
{
    const char* name;
    const char* bytes;
};

class PdfMendingUnreadable : public testing::TestWithParam<UnreadableCase>
{
};

} // namespace

TEST_P(PdfMendingUnreadable, AFileThatIsNoPdfIsLeftAsItWas)
{
    const UnreadableCase& row = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"not.pdf"_s);
    if (row.bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(row.bytes) >= 0);
    }
    std::error_code cause(EIO, std::system_category());
    EXPECT_EQ(MendPdf(path, kSheet, cause), MendResult::Unreadable);
    EXPECT_FALSE(cause) << cause.message();
    QFile file(path);
    EXPECT_EQ(file.open(QIODevice::ReadOnly), row.bytes != nullptr);
    if (row.bytes) {
        EXPECT_EQ(file.readAll(), QByteArray(row.bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, PdfMendingUnreadable,
                         testing::Values(UnreadableCase{"Text", "; no PDF here\n"},
                                         UnreadableCase{"Empty", ""},
                                         UnreadableCase{"AHeaderAlone", "%PDF-1.4\n"},
                                         UnreadableCase{"Missing", nullptr}),
                         RowName());
