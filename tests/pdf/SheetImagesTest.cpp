// SPDX-License-Identifier: GPL-3.0-or-later
// The images a sheet goes out as: drawn one over the other, they give back every pixel of the
// printable part of the canvas, in the grey Qt's PDF engine writes for it.

#include "pdf/SheetImages.h"

#include "render/Fonts.h"
#include "render/PageCanvas.h"
#include "render/PageRenderer.h"
#include "support/PdfOutput.h"
#include "support/Printing.h"
#include "support/TestOutput.h"
#include "wordlist/WordList.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace saegimteul;

namespace {

// The printable area `width` × `height` pixels, `offsetX`, `offsetY` pixels into the sheet.
QRect Printable(int32_t offsetX, int32_t offsetY, int32_t width, int32_t height)
{
    return QRect(offsetX, offsetY, width, height);
}

void SetPixel(CPageCanvas& canvas, int32_t x, int32_t y, uint32_t rgb)
{
    reinterpret_cast<uint32_t*>(canvas.Bits() + qsizetype(y) * canvas.Stride())[x] = rgb;
}

// An 83 × 61 page of paper with a grid line, a block of ink, greys (in the last column and the
// last row too) and two colours, which go out as Qt's grey of them.
void DrawPattern(CPageCanvas& canvas)
{
    ASSERT_TRUE(canvas.Create(83, 61, 32) == CanvasError::None && canvas.Clear());
    canvas.DrawHLine(0, 20, 82);
    canvas.DrawVLine(40, 0, 60);
    for (int32_t y = 30; y < 50; ++y) {
        for (int32_t x = 3; x < 30; ++x) {
            SetPixel(canvas, x, y, 0);
        }
    }
    const struct
    {
        int32_t x, y;
        uint32_t rgb;
    } spots[] = {{5, 5, 0x808080},   {6, 5, 0x101010},   {82, 7, 0xC0C0C0},  {50, 60, 0x404040},
                 {82, 60, 0x7F7F7F}, {60, 33, 0x336699}, {61, 33, 0x010000}, {29, 49, 0xFEFEFE}};
    for (const auto& spot : spots) {
        SetPixel(canvas, spot.x, spot.y, spot.rgb);
    }
    for (int32_t y = 3; y < 58; ++y) {
        SetPixel(canvas, 66, y, 0xA0A0A0); // a grey edge down several rows of squares
    }
}

// The printable area as it comes out: the images drawn on white paper, in grey.
QImage Composite(const SheetImages& images, const QRect& printable)
{
    QImage sheet(printable.width(), printable.height(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    if (!images.blackWhite.isNull())
        painter.drawImage(images.origin + images.blackWhiteAt, images.blackWhite);
    for (const SheetImages::Patch& patch : images.patches)
        painter.drawImage(images.origin + patch.at, patch.grey);
    painter.end();
    return sheet;
}

// Empty when each pixel of the printable area is Qt's grey of the canvas pixel under it (white
// beyond the canvas), otherwise the first one that is not.
QString Mismatch(const CPageCanvas& canvas, const QRect& printable, const QImage& sheet)
{
    const QImage pixels = canvas.Image();
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            const int cx = x + printable.x();
            const int cy = y + printable.y();
            const bool onCanvas = cx >= 0 && cy >= 0 && cx < canvas.Width() && cy < canvas.Height();
            const int expected = onCanvas ? qGray(pixels.pixel(cx, cy)) : 255;
            if (qGray(sheet.pixel(x, y)) != expected) {
                return QStringLiteral("(%1, %2) is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(qGray(sheet.pixel(x, y)))
                    .arg(expected);
            }
        }
    }
    return {};
}

// What the engine needs to pass the images through quickly, and no grey patch larger than its grey.
QString ShapeFault(const SheetImages& images)
{
    // A sheet without black needs no 1-bit image.
    if (!images.blackWhite.isNull() &&
        (images.blackWhite.format() != QImage::Format_Mono ||
         images.blackWhite.colorTable() != QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)})) {
        return QStringLiteral("the black and white is not a 1-bit image of black and white");
    }
    for (const SheetImages::Patch& patch : images.patches) {
        if (patch.grey.format() != QImage::Format_Grayscale8) {
            return QStringLiteral("a patch is not grey");
        }
        // Each edge of a patch holds a grey: no patch carries paper or ink it could leave out.
        const QImage& grey = patch.grey;
        const auto isGrey = [&](int x, int y) {
            const uchar value = grey.constScanLine(y)[x];
            return value != 0 && value != 255;
        };
        bool edges[4] = {};
        for (int y = 0; y < grey.height(); ++y) {
            for (int x = 0; x < grey.width(); ++x) {
                if (isGrey(x, y)) {
                    edges[0] |= x == 0;
                    edges[1] |= y == 0;
                    edges[2] |= x == grey.width() - 1;
                    edges[3] |= y == grey.height() - 1;
                }
            }
        }
        if (!(edges[0] && edges[1] && edges[2] && edges[3])) {
            return QStringLiteral("the patch at (%1, %2) holds more than its grey")
                .arg(patch.at.x())
                .arg(patch.at.y());
        }
    }
    return {};
}

// Where the canvas holds a pixel that is not white (with its 0 fourth byte); empty when none.
QString NotWhite(const CPageCanvas& canvas)
{
    for (int32_t y = 0; y < canvas.Height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(canvas.Bits() + y * canvas.Stride());
        for (int32_t x = 0; x < canvas.Width(); ++x) {
            if (row[x] != 0x00FFFFFF)
                return QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(row[x], 8, 16);
        }
    }
    return {};
}

} // namespace

namespace {

// A rectangle on the printable area, for a row of a table.
struct AreaCase
{
    const char* name;
    QRect printable;
};

class SheetImagesArea : public testing::TestWithParam<AreaCase>
{
};

} // namespace

TEST_P(SheetImagesArea, PrintableAreaComesBackWhole)
{
    const QRect& printable = GetParam().printable;
    CPageCanvas canvas;
    ASSERT_NO_FATAL_FAILURE(DrawPattern(canvas));
    SheetImages images;
    ASSERT_EQ(MakeSheetImages(canvas, printable, images), SheetImagesResult::Made);
    EXPECT_EQ(images.origin, QPoint(std::max(0, -printable.x()), std::max(0, -printable.y())));
    const QString shape = ShapeFault(images);
    EXPECT_TRUE(shape.isEmpty()) << shape.toStdString();
    const QString mismatch = Mismatch(canvas, printable, Composite(images, printable));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Areas, SheetImagesArea,
    testing::Values(AreaCase{"TheWholeCanvas", Printable(0, 0, 83, 61)},
                    AreaCase{"MarginsOnEverySide", Printable(5, 9, 70, 40)},
                    AreaCase{"APrintableAreaBeyondTheCanvas", Printable(-3, -2, 90, 70)},
                    AreaCase{"AnOddWidthFromAnOddOffset", Printable(1, 0, 81, 61)}),
    RowName());

TEST(SheetImages, BlackAndWhiteNeedNoPatches)
{
    CPageCanvas canvas;
    ASSERT_TRUE(canvas.Create(70, 50, 32) == CanvasError::None && canvas.Clear());
    canvas.DrawHLine(0, 10, 69);
    canvas.DrawVLine(17, 0, 49);
    SheetImages images;
    ASSERT_EQ(MakeSheetImages(canvas, Printable(0, 0, 70, 50), images), SheetImagesResult::Made);
    EXPECT_TRUE(images.patches.empty());
    EXPECT_EQ(images.blackWhite.pixelIndex(17, 3), 0);
    EXPECT_EQ(images.blackWhite.pixelIndex(18, 3), 1);
}

// The smoothed edge of an upright stroke, down a whole page, goes out as one image of just that
// edge.
TEST(SheetImages, AnUprightGreyEdgeIsOnePatch)
{
    CPageCanvas canvas;
    ASSERT_TRUE(canvas.Create(70, 50, 32) == CanvasError::None && canvas.Clear());
    for (int32_t y = 0; y < 50; ++y) {
        SetPixel(canvas, 17, y, 0x909090);
    }
    SheetImages images;
    ASSERT_EQ(MakeSheetImages(canvas, Printable(0, 0, 70, 50), images), SheetImagesResult::Made);
    ASSERT_EQ(images.patches.size(), size_t(1));
    EXPECT_EQ(images.patches[0].at, QPoint(17, 0));
    EXPECT_EQ(images.patches[0].grey.size(), QSize(1, 50));
    EXPECT_EQ(images.patches[0].grey.pixelColor(0, 49), QColor(0x90, 0x90, 0x90));
}

namespace {

// Where a second grey lies from one at (5, 3), and the patches the two go out as.
struct NearCase
{
    const char* name;
    QPoint second;
    size_t patches;
};

class SheetImagesNearGreys : public testing::TestWithParam<NearCase>
{
};

} // namespace

// Greys close together go out as one image, greys far apart as one each: each image costs the
// engine more than a little paper does.
TEST_P(SheetImagesNearGreys, NearGreysShareAPatch)
{
    const NearCase& row = GetParam();
    CPageCanvas canvas;
    ASSERT_TRUE(canvas.Create(480, 480, 32) == CanvasError::None && canvas.Clear());
    SetPixel(canvas, 5, 3, 0x808080);
    SetPixel(canvas, row.second.x(), row.second.y(), 0x404040);
    const QRect printable = Printable(0, 0, 480, 480);
    SheetImages images;
    ASSERT_EQ(MakeSheetImages(canvas, printable, images), SheetImagesResult::Made);
    EXPECT_EQ(images.patches.size(), row.patches);
    const QString shape = ShapeFault(images);
    EXPECT_TRUE(shape.isEmpty()) << shape.toStdString();
    const QString mismatch = Mismatch(canvas, printable, Composite(images, printable));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Places, SheetImagesNearGreys,
                         testing::Values(NearCase{"BesideIt", QPoint(25, 3), 1},
                                         NearCase{"ALittleWayAlong", QPoint(70, 3), 1},
                                         NearCase{"FarAlong", QPoint(400, 3), 2},
                                         NearCase{"JustBelow", QPoint(6, 40), 1},
                                         NearCase{"FarBelow", QPoint(6, 400), 2}),
                         RowName());

namespace {

// The ink on an 83 × 61 page and the 1-bit image expected of it (null: no image).
struct InkCase
{
    const char* name;
    QRect ink;
    QRect expected;
};

class SheetImagesInk : public testing::TestWithParam<InkCase>
{
};

} // namespace

// The 1-bit image leaves out the paper around the ink, byte-aligned, and a sheet of paper alone
// goes out as nothing.
TEST_P(SheetImagesInk, TheBlackAndWhiteHoldsTheInkOnly)
{
    const InkCase& row = GetParam();
    CPageCanvas canvas;
    ASSERT_TRUE(canvas.Create(83, 61, 32) == CanvasError::None && canvas.Clear());
    for (int32_t y = row.ink.top(); y <= row.ink.bottom(); ++y) {
        for (int32_t x = row.ink.left(); x <= row.ink.right(); ++x) {
            SetPixel(canvas, x, y, 0);
        }
    }
    const QRect printable = Printable(0, 0, 83, 61);
    SheetImages images;
    ASSERT_EQ(MakeSheetImages(canvas, printable, images), SheetImagesResult::Made);
    EXPECT_TRUE(images.patches.empty());
    EXPECT_EQ(QRect(images.blackWhiteAt, images.blackWhite.size()), row.expected);
    EXPECT_EQ(images.blackWhite.isNull(), row.expected.isNull());
    const QString mismatch = Mismatch(canvas, printable, Composite(images, printable));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Inks, SheetImagesInk,
    testing::Values(InkCase{"ABlockInside", QRect(19, 11, 7, 5), QRect(16, 11, 16, 5)},
                    InkCase{"ADotAtTheLastPixel", QRect(82, 60, 1, 1), QRect(80, 60, 3, 1)},
                    InkCase{"AllOfIt", QRect(0, 0, 83, 61), QRect(0, 0, 83, 61)},
                    InkCase{"NoInk", QRect(), QRect()}),
    RowName());

TEST(SheetImages, NothingPrintableGivesNoImages)
{
    CPageCanvas canvas;
    ASSERT_NO_FATAL_FAILURE(DrawPattern(canvas));
    SheetImages images;
    ASSERT_EQ(MakeSheetImages(canvas, Printable(83, 0, 50, 61), images), SheetImagesResult::Made);
    EXPECT_TRUE(images.blackWhite.isNull());
    EXPECT_TRUE(images.patches.empty());
    EXPECT_EQ(images.Bytes(), size_t(0));
}

// A canvas of another depth is not read: its scan holds nothing and it makes no images, and what
// images were there before are gone.
TEST(SheetImages, ACanvasOfAnotherDepthIsNotRead)
{
    CPageCanvas canvas;
    ASSERT_TRUE(canvas.Create(70, 50, 24) == CanvasError::None && canvas.Clear());
    SheetScan scan;
    EXPECT_EQ(ScanAndClearSheet(canvas, Printable(0, 0, 70, 50), scan),
              SheetImagesResult::WrongDepth);
    EXPECT_EQ(scan.data, nullptr);
    SheetImages images;
    images.patches.push_back({QPoint(), QImage(4, 4, QImage::Format_Grayscale8)});
    EXPECT_EQ(MakeSheetImages(std::move(scan), images), SheetImagesResult::NoScan);
    EXPECT_TRUE(images.patches.empty());
    images.patches.push_back({QPoint(), QImage(4, 4, QImage::Format_Grayscale8)});
    EXPECT_EQ(MakeSheetImages(canvas, Printable(0, 0, 70, 50), images),
              SheetImagesResult::WrongDepth);
    EXPECT_TRUE(images.patches.empty());
}

// A scan gives its images once: it is used up by them.
TEST(SheetImages, AScanIsUsedUpByItsImages)
{
    CPageCanvas canvas;
    ASSERT_NO_FATAL_FAILURE(DrawPattern(canvas));
    SheetScan scan;
    ASSERT_EQ(ScanAndClearSheet(canvas, Printable(0, 0, 83, 61), scan), SheetImagesResult::Made);
    SheetImages images;
    ASSERT_EQ(MakeSheetImages(std::move(scan), images), SheetImagesResult::Made);
    EXPECT_FALSE(images.blackWhite.isNull());
    EXPECT_EQ(MakeSheetImages(std::move(scan), images), SheetImagesResult::NoScan);
    EXPECT_TRUE(images.blackWhite.isNull());
    EXPECT_TRUE(images.patches.empty());
}

namespace {

// What a turned canvas shows, and its printable area.
struct TurnCase
{
    const char* name;
    bool drawnPage; // a page of cards, else the pattern
    QRect printable;
};

class SheetImagesTurn : public testing::TestWithParam<TurnCase>
{
};

} // namespace

// The images of a canvas taken as turned a quarter are those of the canvas turned; scanned so,
// the canvas is left white for the next page.
TEST_P(SheetImagesTurn, ATurnedCanvasGivesTheImagesOfItsTurn)
{
    const TurnCase& row = GetParam();
    CWordList list;
    QTemporaryDir dir;
    if (row.drawnPage) {
        const QString path = dir.filePath(QStringLiteral("cards.txt"));
        ASSERT_TRUE(WriteWordList(path, 50));
        ASSERT_EQ(list.LoadWordList(path.toStdU16String(), 0), LoadResult::Ok);
        RegisterFontSubstitutions();
    }
    const auto draw = [&](CPageCanvas& canvas) {
        if (row.drawnPage)
            return RenderPrintPage(list, PageStyle{PrintContent::HanjaAndHangul, {}}, 4.0, canvas,
                                   0);
        DrawPattern(canvas);
        return !testing::Test::HasFatalFailure();
    };
    CPageCanvas canvas;
    CPageCanvas turned;
    ASSERT_TRUE(draw(canvas) && draw(turned) && turned.Rotate90() == CanvasError::None);
    SheetImages fromCanvas;
    SheetImages fromTurned;
    SheetScan scan;
    ASSERT_EQ(ScanAndClearSheet(canvas, row.printable, scan, CanvasTurn::Quarter),
              SheetImagesResult::Made);
    const QString left = NotWhite(canvas);
    EXPECT_TRUE(left.isEmpty()) << left.toStdString();
    ASSERT_EQ(MakeSheetImages(std::move(scan), fromCanvas), SheetImagesResult::Made);
    ASSERT_EQ(MakeSheetImages(turned, row.printable, fromTurned), SheetImagesResult::Made);
    EXPECT_FALSE(fromTurned.blackWhite.isNull());
    EXPECT_EQ(fromCanvas.origin, fromTurned.origin);
    EXPECT_EQ(fromCanvas.blackWhiteAt, fromTurned.blackWhiteAt);
    EXPECT_TRUE(fromCanvas.blackWhite == fromTurned.blackWhite);
    ASSERT_EQ(fromCanvas.patches.size(), fromTurned.patches.size());
    EXPECT_FALSE(fromTurned.patches.empty());
    for (size_t i = 0; i < fromTurned.patches.size(); ++i) {
        EXPECT_EQ(fromCanvas.patches[i].at, fromTurned.patches[i].at) << "patch " << i;
        EXPECT_TRUE(fromCanvas.patches[i].grey == fromTurned.patches[i].grey) << "patch " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, SheetImagesTurn,
    testing::Values(TurnCase{"TheWholePattern", false, Printable(0, 0, 61, 83)},
                    TurnCase{"MarginsOnEverySide", false, Printable(3, 5, 50, 70)},
                    TurnCase{"APrintableAreaBeyondTheCanvas", false, Printable(-3, -2, 70, 90)},
                    TurnCase{"ADrawnPage", true, Printable(7, 3, 830, 1180)}),
    RowName());

namespace {

// A page drawn at `pixelsPerMm`, which decides how its Hanja are drawn.
struct DrawnCase
{
    const char* name;
    double pixelsPerMm;
};

class SheetImagesDrawnPage : public testing::TestWithParam<DrawnCase>
{
};

} // namespace

// A page as the print job draws it, with the text's own smoothing: through the painter at 4
// pixels a millimetre, the Hanja filled from their outlines at 8. Its images are made from the
// scan alone, which leaves the canvas white for the next page.
TEST_P(SheetImagesDrawnPage, ADrawnPageComesBackWhole)
{
    const double pixelsPerMm = GetParam().pixelsPerMm;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cards.txt"));
    ASSERT_TRUE(WriteWordList(path, 50));
    CWordList list;
    ASSERT_EQ(list.LoadWordList(path.toStdU16String(), 0), LoadResult::Ok);
    RegisterFontSubstitutions();
    const PageStyle style{PrintContent::HanjaAndHangul, {}};
    CPageCanvas canvas;
    ASSERT_TRUE(RenderPrintPage(list, style, pixelsPerMm, canvas, 0));
    const QRect printable = Printable(7, 3, canvas.Width() - 7, canvas.Height() - 9);
    SheetScan scan;
    ASSERT_EQ(ScanAndClearSheet(canvas, printable, scan), SheetImagesResult::Made);
    const QString left = NotWhite(canvas);
    EXPECT_TRUE(left.isEmpty()) << left.toStdString();
    SheetImages images;
    ASSERT_EQ(MakeSheetImages(std::move(scan), images), SheetImagesResult::Made);
    EXPECT_FALSE(images.patches.empty());
    ASSERT_TRUE(RenderPrintPage(list, style, pixelsPerMm, canvas, 0));
    const QString shape = ShapeFault(images);
    EXPECT_TRUE(shape.isEmpty()) << shape.toStdString();
    const QString mismatch = Mismatch(canvas, printable, Composite(images, printable));
    EXPECT_TRUE(mismatch.isEmpty()) << mismatch.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, SheetImagesDrawnPage,
                         testing::Values(DrawnCase{"Painted", 4.0}, DrawnCase{"Filled", 8.0}),
                         RowName());
