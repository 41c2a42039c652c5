// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/BoxText.h"
#include "render/Fonts.h"
#include "render/PageCanvas.h"
#include "support/RenderOutput.h"
#include "support/TraceReceiver.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace saegimteul;

namespace {

using Pixel = std::array<uint8_t, 4>; // blue, green, red and, at 32 bits, the fourth byte

// Finds the row by stride rather than width, so row padding is stepped over. At 24 bits the fourth
// value is given as 0 instead of read, since that byte belongs to the next pixel or the padding;
// results then compare with kWhite and kBlack at both depths.
Pixel At(const CPageCanvas& canvas, int32_t x, int32_t y)
{
    const uint8_t* p = canvas.Bits() + size_t(y) * size_t(canvas.Stride()) +
                       size_t(x) * size_t(canvas.BytesPerPixel());
    return {p[0], p[1], p[2], canvas.BytesPerPixel() == 4 ? p[3] : uint8_t(0)};
}

// Writes just the bytes a pixel has: at 24 bits the fourth value is dropped, so the pixel to the
// right and the row padding stay as they were.
void Put(CPageCanvas& canvas, int32_t x, int32_t y, Pixel pixel)
{
    uint8_t* p = canvas.Bits() + size_t(y) * size_t(canvas.Stride()) +
                 size_t(x) * size_t(canvas.BytesPerPixel());
    std::memcpy(p, pixel.data(), size_t(canvas.BytesPerPixel()));
}

// The fourth byte is part of both constants, so comparing a 32-bit pixel with one of them also
// checks that this byte is 0.
const Pixel kWhite{0xFF, 0xFF, 0xFF, 0};
const Pixel kBlack{0, 0, 0, 0};

// Every pixel a different colour, fourth byte 0.
void Paint(CPageCanvas& canvas)
{
    // Blue is x and green is y, each cut to 8 bits, so colours are distinct while neither side
    // exceeds 256. Pixel (3, 2) becomes blue 3, green 2, red 3 * 7 + 2 * 3 = 27.
    for (int32_t y = 0; y < canvas.Height(); ++y) {
        for (int32_t x = 0; x < canvas.Width(); ++x)
            Put(canvas, x, y, {uint8_t(x), uint8_t(y), uint8_t(x * 7 + y * 3), 0});
    }
}

// Tells something at 32 bits only: at 24 bits At gives 0 for the fourth value, so the answer is
// true whatever the canvas holds.
bool FourthBytesAreZero(const CPageCanvas& canvas)
{
    for (int32_t y = 0; y < canvas.Height(); ++y) {
        for (int32_t x = 0; x < canvas.Width(); ++x) {
            if (At(canvas, x, y)[3] != 0)
                return false;
        }
    }
    return true;
}

struct LayoutCase
{
    // Becomes the end of the test's name, so googletest needs it unique within the suite and made
    // of letters, digits and underscores.
    const char* name;
    int32_t width, height, bitsPerPixel;
    // Both in bytes. The stride is the row's colour bytes rounded up to a multiple of four, and
    // the padding is what the rounding added.
    int32_t stride, rowPadding;
};

class CanvasLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(CanvasLayout, CreateSetsStrideAndPadding)
{
    const LayoutCase& c = GetParam();
    CPageCanvas canvas;
    ASSERT_EQ(canvas.Create(c.width, c.height, c.bitsPerPixel), CanvasError::None);
    EXPECT_NE(canvas.Bits(), nullptr);
    EXPECT_EQ(canvas.Width(), c.width);
    EXPECT_EQ(canvas.Height(), c.height);
    EXPECT_EQ(canvas.BitsPerPixel(), c.bitsPerPixel);
    EXPECT_EQ(canvas.BytesPerPixel(), c.bitsPerPixel / 8);
    EXPECT_EQ(canvas.Stride(), c.stride);
    EXPECT_EQ(canvas.RowPadding(), c.rowPadding);
    EXPECT_EQ(canvas.Error(), CanvasError::None);
    // The memory covers every row: the last byte of the last row can be written.
    canvas.Bits()[size_t(c.stride) * size_t(c.height) - 1] = 0;

    // The image is a view of the canvas's own bytes: drawing on one shows in the other, and the
    // image is of use only while the canvas keeps this bitmap.
    const QImage image = canvas.Image();
    EXPECT_EQ(image.constBits(), canvas.Bits()); // no copy
    EXPECT_EQ(image.bytesPerLine(), c.stride);
    // Pixels lie blue first at both depths, which is what Format_BGR888 means at 24 bits; at 32
    // bits Format_RGB32 ignores the fourth byte.
    EXPECT_EQ(image.format(), c.bitsPerPixel == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888);

    // The image taken above points into the bitmap given up here, so nothing reads it from now on;
    // Image() is asked for afresh below.
    canvas.Destroy();
    EXPECT_EQ(canvas.Bits(), nullptr);
    EXPECT_EQ(canvas.Width(), 0);
    EXPECT_EQ(canvas.Stride(), 0);
    EXPECT_TRUE(canvas.Image().isNull());
}

// Five pixels at 24 bits take 15 bytes, so the stride is 16 with 1 of padding; three take 9, so 12
// with 3. At 32 bits a row is a multiple of four already: 772 * 4 = 3088.
INSTANTIATE_TEST_SUITE_P(Sizes, CanvasLayout,
                         testing::Values(LayoutCase{"Preview", 772, 546, 32, 3088, 0},
                                         LayoutCase{"FivePixels24Bit", 5, 1, 24, 16, 1},
                                         LayoutCase{"ThreeByTwo24Bit", 3, 2, 24, 12, 3},
                                         LayoutCase{"OnePixel32Bit", 1, 1, 32, 4, 0}),
                         [](const testing::TestParamInfo<LayoutCase>& row) {
                             return row.param.name;
                         });

TEST(Canvas, CreateRefusesSizesAtOrBelowZeroAndChangesNothing)
{
    CTraceReceiver receiver;
    ASSERT_TRUE(receiver.IsBound());
    CPageCanvas canvas;
    ASSERT_EQ(canvas.Create(4, 3, 32), CanvasError::None);
    // Kept to show that a refused size leaves the same bitmap in place, not a new one of equal
    // size. A size that is valid but cannot be had is different: CanvasRefused below expects the
    // old bitmap to be gone.
    const uint8_t* bits = canvas.Bits();
    for (const auto& [width, height] :
         {std::pair{0, 10}, std::pair{10, 0}, std::pair{-1, 5}, std::pair{5, -7}}) {
        EXPECT_EQ(canvas.Create(width, height, 32), CanvasError::BadSize);
        EXPECT_EQ(canvas.Bits(), bits);
        EXPECT_EQ(canvas.Width(), 4);
        EXPECT_EQ(canvas.Height(), 3);
        // BadSize is told by the return value alone; Error() goes on describing the bitmap the
        // canvas still holds.
        EXPECT_EQ(canvas.Error(), CanvasError::None);
    }
    // The receiver was bound before any Create ran, so a trace line from one of the refusals would
    // turn up here.
    EXPECT_EQ(receiver.Next(), std::nullopt);
}

struct RefusedCase
{
    const char* name;
    int32_t width, height, bitsPerPixel;
    // The errno value that Create's trace line is expected to end with.
    int errorNumber;
};

class CanvasRefused : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(CanvasRefused, LeavesAnEmptyCanvasTheErrorAndATraceLine)
{
    const RefusedCase& c = GetParam();
    CTraceReceiver receiver;
    ASSERT_TRUE(receiver.IsBound());
    CPageCanvas canvas;
    // The canvas holds a bitmap first, so the null pointer and zero sizes below prove that the
    // failed Create gave it up, not that there never was one.
    ASSERT_EQ(canvas.Create(8, 8, 32), CanvasError::None);
    EXPECT_EQ(canvas.Create(c.width, c.height, c.bitsPerPixel), CanvasError::NoBitmap);
    EXPECT_EQ(canvas.Bits(), nullptr);
    EXPECT_EQ(canvas.Width(), 0);
    EXPECT_EQ(canvas.Height(), 0);
    EXPECT_EQ(canvas.Stride(), 0);
    EXPECT_EQ(canvas.BitsPerPixel(), 0);
    EXPECT_EQ(canvas.Error(), CanvasError::NoBitmap);
    // The message is compared character for character, spelling and question marks included,
    // followed by the errno in decimal.
    EXPECT_EQ(receiver.Next(),
              CTraceReceiver::Utf16Line(u"@@rMemoy 부족??? - err:" +
                                        QString::number(c.errorNumber).toStdU16String()));
    // The empty canvas draws and copies nothing.
    EXPECT_FALSE(canvas.Clear());
    // These return nothing to check; the point is that drawing on a canvas whose Bits() is null
    // comes back at all.
    canvas.DrawHLine(0, 0, 10);
    canvas.DrawVLine(0, 0, 10);
    {
        // A guard on an empty canvas is not counted, so its end must not count down either: 0 is
        // expected both inside the scope and after it.
        const CPageCanvas::PaintGuard guard(canvas);
        EXPECT_EQ(guard.Painter(), nullptr);
        EXPECT_EQ(canvas.PaintGuards(), 0);
    }
    EXPECT_EQ(canvas.PaintGuards(), 0);
}

// 23171 * 23171 * 4 is 2,147,580,964, just over 2^31, while a side of 23170 would still fit below
// it. The last row is tiny and fails for its depth, not its size, hence EINVAL.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CanvasRefused,
    testing::Values(
        RefusedCase{"Absurd", 100000, 100000, 32, ENOMEM},
        RefusedCase{"JustOver2GiB", 23171, 23171, 32, ENOMEM},
        // 65536 × 16385 × 4 bytes is 2^32 + 2^18: 256 KiB if the size wrapped at 32 bits.
        RefusedCase{"WrapsAt32Bits", 65536, 16385, 32, ENOMEM},
        RefusedCase{"SixteenBits", 10, 10, 16, EINVAL}),
    [](const testing::TestParamInfo<RefusedCase>& row) { return row.param.name; });

TEST(Canvas, CreateFailsCleanlyWhenTheMemoryIsNotThere)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
    CTraceReceiver receiver;
    ASSERT_TRUE(receiver.IsBound());
    // The limit on address space is set in a child process, so it cannot starve the tests that run
    // after this one. The child answers through its exit code: 0 as expected, 1 for a wrong canvas
    // state, 2 when the limit could not be set up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for 256 MiB more than the process holds now; the canvas wants 1.6 GB.
        long pages = 0;
        // The first number in statm is the process's whole address space in pages. It stays 0 when
        // the file cannot be read, which ends the child with 2 below instead of testing under a
        // meaningless limit.
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
        const rlimit address{limit, limit};
        if (pages == 0 || setrlimit(RLIMIT_AS, &address) != 0)
            _exit(2);
        CPageCanvas canvas;
        // 20000 * 20000 * 4 is 1,600,000,000 bytes, below the 2 GiB that the JustOver2GiB case
        // passes, so here it is the limit on memory that makes Create fail.
        const CanvasError created = canvas.Create(20000, 20000, 32);
        // _exit skips the exit handlers and stream buffers copied from the parent, so test output
        // waiting in them is not written twice.
        _exit(created == CanvasError::NoBitmap && canvas.Bits() == nullptr &&
                      canvas.Error() == CanvasError::NoBitmap
                  ? 0
                  : 1);
    }
    int status = 0;
    // Waiting for the child first means its trace line has been sent before the receiver is asked
    // for it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal, such as a crash in Create, fails here; only after this does
    // WEXITSTATUS mean anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(receiver.Next(), CTraceReceiver::Utf16Line(u"@@rMemoy 부족??? - err:12"));
#endif
}

TEST(Canvas, ClearMakesEveryPixelWhite)
{
    CPageCanvas empty;
    EXPECT_FALSE(empty.Clear());

    CPageCanvas canvas32;
    ASSERT_EQ(canvas32.Create(7, 5, 32), CanvasError::None);
    // Filled with a value that is neither white nor 0, so a byte Clear leaves out shows up, be it
    // colour, fourth byte or padding.
    std::memset(canvas32.Bits(), 0x5A, size_t(canvas32.Stride()) * 5);
    ASSERT_TRUE(canvas32.Clear());
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 7; ++x)
            EXPECT_EQ(At(canvas32, x, y), kWhite) << x << "," << y;
    }

    CPageCanvas canvas24;
    ASSERT_EQ(canvas24.Create(5, 3, 24), CanvasError::None);
    std::memset(canvas24.Bits(), 0x5A, size_t(canvas24.Stride()) * 3);
    ASSERT_TRUE(canvas24.Clear());
    for (int32_t y = 0; y < 3; ++y) {
        const uint8_t* row = canvas24.Bits() + size_t(y) * size_t(canvas24.Stride());
        // Five pixels of three bytes make bytes 0 to 14 white; byte 15 is the one that rounds the
        // row up to 16.
        for (int32_t i = 0; i < 15; ++i)
            EXPECT_EQ(row[i], 0xFF);
        EXPECT_EQ(row[15], 0); // padding
    }
}

// A printer page is cleared by several threads in bands of rows: every band, and the padding of
// every row, comes out as on a small canvas.
TEST(Canvas, ClearWhitensEveryBandOfALargeCanvas)
{
    for (const int32_t depth : {24, 32}) {
        SCOPED_TRACE(depth);
        CPageCanvas canvas;
        ASSERT_EQ(canvas.Create(1501, 2400, depth),
                  CanvasError::None); // 10.8 or 14.4 MB: more than one band
        std::memset(canvas.Bits(), 0x5A, size_t(canvas.Stride()) * size_t(canvas.Height()));
        ASSERT_TRUE(canvas.Clear());
        // At 24 bits this is 4503 of a stride of 4504, so each row ends in one padding byte; at 32
        // bits it is the whole 6004 and no padding is left.
        const size_t colourBytes = size_t(canvas.Width()) * size_t(canvas.BytesPerPixel());
        for (int32_t y = 0; y < canvas.Height(); ++y) {
            const uint8_t* row = canvas.Bits() + size_t(y) * size_t(canvas.Stride());
            for (size_t i = 0; i < size_t(canvas.Stride()); ++i) {
                // White covers the colour bytes only: at 32 bits every fourth byte, i = 3, 7, 11
                // and so on, must be 0, as must the padding at 24 bits.
                const bool white = i < colourBytes && (depth == 24 || i % 4 != 3);
                ASSERT_EQ(row[i], white ? 0xFF : 0) << "row " << y << ", byte " << i;
            }
        }
    }
}

// The black pixels of a cleared canvas after `draw`.
template<typename Draw>
std::set<std::pair<int32_t, int32_t>> BlackAfter(int32_t width, int32_t height,
                                                 int32_t bitsPerPixel, Draw draw)
{
    CPageCanvas canvas;
    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
    // this function has one to give.
    EXPECT_EQ(canvas.Create(width, height, bitsPerPixel), CanvasError::None);
    canvas.Clear();
    draw(canvas);
    std::set<std::pair<int32_t, int32_t>> black;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const Pixel pixel = At(canvas, x, y);
            // A pixel must be wholly black or wholly white, so one that was written in part fails
            // here instead of going missing from the set.
            if (pixel == kBlack)
                black.insert({x, y});
            else
                EXPECT_EQ(pixel, kWhite);
        }
        // Looks at the first padding byte, for width 5 byte 15 of 16. At 24 bits the width must
        // therefore not be a multiple of four: a width of 4 has no padding, and byte 12 would be
        // the next row's first.
        if (bitsPerPixel == 24) {
            EXPECT_EQ(canvas.Bits()[size_t(y) * size_t(canvas.Stride()) + size_t(width) * 3], 0);
        }
    }
    return black;
}

TEST(Canvas, LinesAreClampedToTheCanvas)
{
    using Set = std::set<std::pair<int32_t, int32_t>>;
    for (const int32_t depth : {24, 32}) {
        SCOPED_TRACE(depth);
        // The arguments are start column, row, end column, and the end is drawn too: 1 to 3 gives
        // three pixels. DrawVLine takes column, start row, end row in the same way.
        EXPECT_EQ(BlackAfter(5, 4, depth, [](CPageCanvas& c) { c.DrawHLine(1, 2, 3); }),
                  (Set{{1, 2}, {2, 2}, {3, 2}}));
        EXPECT_EQ(BlackAfter(5, 4, depth, [](CPageCanvas& c) { c.DrawHLine(-5, 0, 10000); }),
                  (Set{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
        // Rows -3 to 1 are cut to 0 to 1. Ends outside the canvas are clamped, while a line whose
        // own row or column lies outside is not drawn at all, as the mixed case below shows.
        EXPECT_EQ(BlackAfter(5, 4, depth, [](CPageCanvas& c) { c.DrawVLine(4, -3, 1); }),
                  (Set{{4, 0}, {4, 1}}));
        EXPECT_EQ(BlackAfter(5, 4, depth, [](CPageCanvas& c) { c.DrawVLine(0, 2, 99); }),
                  (Set{{0, 2}, {0, 3}}));
        EXPECT_EQ(BlackAfter(5, 4, depth,
                             [](CPageCanvas& c) {
                                 c.DrawHLine(3, 1, 1);  // ends crossed
                                 c.DrawHLine(0, 4, 4);  // row past the bottom
                                 c.DrawHLine(0, -1, 4); // row above the top
                                 c.DrawVLine(5, 0, 3);  // column past the right
                                 c.DrawVLine(-1, 0, 3);
                                 c.DrawVLine(2, 3, 1);
                                 c.DrawHLine(7, 2, 9); // both ends clamp to the last column
                             }),
                  (Set{{4, 2}}));
    }
    // The preview's width: the whole top row.
    EXPECT_EQ(BlackAfter(772, 2, 32, [](CPageCanvas& c) { c.DrawHLine(-5, 0, 10000); }).size(),
              772u);
}

TEST(Canvas, PaintGuardsShareOnePainterWhileNested)
{
    CPageCanvas empty;
    {
        const CPageCanvas::PaintGuard guard(empty);
        EXPECT_EQ(guard.Painter(), nullptr);
        EXPECT_EQ(empty.PaintGuards(), 0);
    }
    EXPECT_EQ(empty.PaintGuards(), 0);

    CPageCanvas canvas;
    ASSERT_EQ(canvas.Create(16, 8, 32), CanvasError::None);
    canvas.Clear();
    {
        const CPageCanvas::PaintGuard outer(canvas);
        ASSERT_NE(outer.Painter(), nullptr);
        {
            const CPageCanvas::PaintGuard inner(canvas);
            // The inner guard gets the painter the outer one already holds; both are counted, and
            // the painter lasts until the count is back to 0.
            EXPECT_EQ(inner.Painter(), outer.Painter());
            EXPECT_EQ(canvas.PaintGuards(), 2);
        }
        EXPECT_TRUE(canvas.HasPainter());
        EXPECT_EQ(canvas.PaintGuards(), 1);
        // Drawn after the inner guard has gone, which shows that its end left the outer guard's
        // painter working.
        outer.Painter()->fillRect(QRect(2, 1, 3, 2), QColor(10, 20, 30));
    }
    EXPECT_FALSE(canvas.HasPainter());
    EXPECT_EQ(canvas.PaintGuards(), 0);

    // The painter drew on the canvas's own pixels, and the fourth byte reads 0 again.
    EXPECT_EQ(At(canvas, 2, 1), (Pixel{30, 20, 10, 0}));
    EXPECT_EQ(At(canvas, 4, 2), (Pixel{30, 20, 10, 0}));
    EXPECT_EQ(At(canvas, 5, 2), kWhite);
    EXPECT_TRUE(FourthBytesAreZero(canvas));

    // Destroy ends a held painter, and the guard going afterwards counts nothing below 0.
    {
        // From Destroy on, the pointer this guard handed out must not be used: the painter has
        // ended although the guard is still in scope.
        const CPageCanvas::PaintGuard guard(canvas);
        ASSERT_NE(guard.Painter(), nullptr);
        canvas.Destroy();
        EXPECT_FALSE(canvas.HasPainter());
        EXPECT_EQ(canvas.PaintGuards(), 0);
    }
    EXPECT_EQ(canvas.PaintGuards(), 0);
}

// Within a page the large texts are filled at its end, side by side where they share no pixel:
// the page comes out as if each text had been drawn at once.
struct PageTextsCase
{
    const char* name;
    struct Text
    {
        int emHeight; // from CBoxText::kLargeText up the text is filled, below it painted
        QRect box;
        // Zero-terminated UTF-16, as QString::fromUtf16 is called without a length.
        const char16_t* text;
    };
    std::vector<Text> texts; // each drawn by a DrawTexts of its own, in this order
};

class CanvasPageTexts : public testing::TestWithParam<PageTextsCase>
{
};

TEST_P(CanvasPageTexts, ComeOutAsDrawnOneByOne)
{
    const PageTextsCase& c = GetParam();
    // Draws the same texts on a fresh canvas; BeginPage and EndPage are the only difference
    // between the two results, so any differing byte comes from putting the fills off.
    const auto draw = [&](bool asPage) {
        auto canvas = std::make_unique<CPageCanvas>();
        EXPECT_TRUE(canvas->Create(420, 160, 32) == CanvasError::None && canvas->Clear());
        if (asPage)
            canvas->BeginPage();
        for (const PageTextsCase::Text& text : c.texts) {
            // Lives for one turn of the loop, while within a page a large text is filled at
            // EndPage. The page must therefore come out right without reading this object after
            // DrawTexts has returned.
            const CBoxText box(PageFont(QStringLiteral("궁서"), text.emHeight), text.box,
                               Qt::AlignCenter, QString::fromUtf16(text.text));
            canvas->DrawTexts({&box});
        }
        if (asPage)
            canvas->EndPage();
        return canvas;
    };
    const auto oneByOne = draw(false);
    const auto page = draw(true);
    const size_t bytes = size_t(page->Stride()) * size_t(page->Height());
    EXPECT_EQ(std::memcmp(page->Bits(), oneByOne->Bits(), bytes), 0);
    EXPECT_TRUE(FourthBytesAreZero(*page));
    // Two blank canvases would compare equal as well, so the page must also hold more than 1000
    // pixels that are not white.
    int32_t inked = 0;
    for (int32_t y = 0; y < page->Height(); ++y) {
        for (int32_t x = 0; x < page->Width(); ++x)
            inked += At(*page, x, y) != kWhite;
    }
    EXPECT_GT(inked, 1000);
}

// The em heights rely on CBoxText::kLargeText lying above 40 and no higher than 64; moved outside
// that, the cases would no longer mix filled and painted texts as their names say. In the second
// case the boxes share columns 40 to 159 and 150 to 199; in the third the last box starts at
// column 220, clear of the others.
INSTANTIATE_TEST_SUITE_P(
    Texts, CanvasPageTexts,
    testing::Values(
        PageTextsCase{"LargeOnesApart",
                      {{100, QRect(0, 0, 100, 120), u"天"},
                       {100, QRect(100, 0, 100, 120), u"地"},
                       {80, QRect(200, 0, 220, 120), u"玄黃"},
                       {64, QRect(0, 120, 420, 40), u"하늘 천"}}},
        // Their boxes overlap: filled one after the other, the second darkening the first.
        PageTextsCase{"LargeOnesOverlapping",
                      {{120, QRect(0, 0, 160, 160), u"天"},
                       {120, QRect(40, 0, 160, 160), u"地"},
                       {90, QRect(150, 10, 200, 140), u"宇宙"}}},
        // A painted text blends into what lies under it, so a waiting fill there comes first.
        PageTextsCase{"SmallOneOverALargeOne",
                      {{120, QRect(0, 0, 200, 160), u"黃"},
                       {40, QRect(0, 40, 200, 80), u"天地玄黃"},
                       {100, QRect(220, 0, 200, 160), u"洪"}}}),
    [](const testing::TestParamInfo<PageTextsCase>& row) { return std::string(row.param.name); });

TEST(Canvas, PainterIsClippedToTheAreasAskedFor)
{
    CPageCanvas canvas;
    ASSERT_EQ(canvas.Create(20, 10, 32), CanvasError::None);
    canvas.Clear();
    {
        const CPageCanvas::PaintGuard guard(canvas, QRect(1, 1, 3, 3));
        ASSERT_NE(guard.Painter(), nullptr);
        // Nested: the second area joins the first.
        const CPageCanvas::PaintGuard nested(canvas, QRegion(10, 5, 2, 2));
        // Fills the whole canvas through the outer guard's painter while both guards are alive, so
        // the clip alone decides what turns black: 9 pixels of the first area and 4 of the second.
        guard.Painter()->fillRect(QRect(0, 0, 20, 10), Qt::black);
    }
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            const bool inside =
                QRect(1, 1, 3, 3).contains(x, y) || QRect(10, 5, 2, 2).contains(x, y);
            EXPECT_EQ(At(canvas, x, y), inside ? kBlack : kWhite) << x << "," << y;
        }
    }
}

TEST(Canvas, DrawToCopiesOpaquePixelsWithinTheCanvas)
{
    CPageCanvas canvas;
    ASSERT_EQ(canvas.Create(6, 4, 32), CanvasError::None);
    Paint(canvas);
    // Starts out transparent, so an untouched pixel reads 0. A copied one cannot be mistaken for
    // it, since it must be opaque: even Paint's black pixel at (0, 0) arrives as 0xFF000000.
    const auto destination = [] {
        QImage image(10, 8, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    };
    const auto expected = [&](int32_t x, int32_t y) {
        const Pixel p = At(canvas, x, y);
        return qRgba(p[2], p[1], p[0], 0xFF);
    };

    QImage whole = destination();
    {
        // The painter has to end before the image is read, hence the scope of its own.
        QPainter painter(&whole);
        EXPECT_TRUE(canvas.DrawTo(painter, QPoint(1, 2)));
    }
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Six by four pixels placed at (1, 2) cover columns 1 to 6 and rows 2 to 5.
            const bool inside = x >= 1 && x < 7 && y >= 2 && y < 6;
            EXPECT_EQ(whole.pixel(x, y), inside ? expected(x - 1, y - 2) : 0u) << x << "," << y;
        }
    }

    // A request reaching past the canvas copies only what the canvas holds.
    QImage part = destination();
    {
        QPainter painter(&part);
        // From column 4 and row 1 the canvas has 2 columns and 3 rows left, and only those are
        // copied.
        EXPECT_TRUE(canvas.DrawTo(painter, QPoint(0, 0), QRect(4, 1, 100, 100)));
        // Only canvas pixel (0, 0) lies in this request. The column and row cut off in front still
        // count for the position, so it lands at (6, 6), not at (5, 5).
        EXPECT_TRUE(canvas.DrawTo(painter, QPoint(5, 5),
                                  QRect(-1, -1, 2, 2))); // starts left of and above it
    }
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            QRgb want = 0;
            if (x < 2 && y < 3)
                want = expected(x + 4, y + 1);
            else if (x == 6 && y == 6)
                want = expected(0, 0);
            EXPECT_EQ(part.pixel(x, y), want) << x << "," << y;
        }
    }

    QImage none = destination();
    {
        // Nothing to copy is told by false, be the area empty, negative, beside the canvas or the
        // canvas itself empty, and the destination keeps every pixel.
        QPainter painter(&none);
        EXPECT_FALSE(canvas.DrawTo(painter, QPoint(0, 0), QRect(0, 0, 0, 4)));
        EXPECT_FALSE(canvas.DrawTo(painter, QPoint(0, 0), QRect(0, 0, 6, -5)));
        EXPECT_FALSE(canvas.DrawTo(painter, QPoint(0, 0), QRect(6, 0, 3, 3))); // beside the canvas
        EXPECT_FALSE(CPageCanvas().DrawTo(painter, QPoint(0, 0)));
    }
    EXPECT_EQ(none, destination());
}

TEST(Canvas, Rotate90TurnsClockwise)
{
    for (const int32_t depth : {24, 32}) {
        SCOPED_TRACE(depth);
        CPageCanvas canvas;
        ASSERT_EQ(canvas.Create(3, 2, depth), CanvasError::None);
        Paint(canvas);
        CPageCanvas original;
        ASSERT_EQ(original.Create(3, 2, depth), CanvasError::None);
        Paint(original);

        ASSERT_EQ(canvas.Rotate90(), CanvasError::None);
        ASSERT_EQ(canvas.Width(), 2);
        ASSERT_EQ(canvas.Height(), 3);
        EXPECT_EQ(canvas.BitsPerPixel(), depth);
        // The stride is worked out anew for the new width of 2: 6 bytes rounded up to 8 at 24
        // bits, and 8 as they are at 32.
        EXPECT_EQ(canvas.Stride(), 8);
        EXPECT_EQ(At(canvas, 1, 0), At(original, 0, 0));
        EXPECT_EQ(At(canvas, 1, 2), At(original, 2, 0));
        EXPECT_EQ(At(canvas, 0, 0), At(original, 0, 1));
        EXPECT_EQ(At(canvas, 0, 2), At(original, 2, 1));
        // A pixel (x, y) goes to (height - 1 - y, x) with the old height of 2: the bottom right
        // one, (2, 1), ends up at (0, 2).
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(At(canvas, 1 - y, x), At(original, x, y));
        }

        ASSERT_EQ(canvas.Rotate90(), CanvasError::None); // a half turn
        // Two turns bring back the 3 by 2 shape with both directions reversed, so (0, 0) is now at
        // (2, 1).
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(At(canvas, 2 - x, 1 - y), At(original, x, y));
        }
        ASSERT_EQ(canvas.Rotate90(), CanvasError::None);
        ASSERT_EQ(canvas.Rotate90(), CanvasError::None);
        ASSERT_EQ(canvas.Width(), 3);
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < 3; ++x)
                EXPECT_EQ(At(canvas, x, y), At(original, x, y));
        }
    }

    // Four turns of a canvas larger than the tiles the turn works in.
    CPageCanvas large;
    ASSERT_EQ(large.Create(131, 70, 32), CanvasError::None);
    Paint(large);
    // At 32 bits a row has no padding, so this copy is all pixels, and comparing it afterwards
    // checks each of them with its fourth byte.
    const std::vector<uint8_t> before(large.Bits(), large.Bits() + large.Stride() * 70);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(large.Rotate90(), CanvasError::None);
    EXPECT_EQ(std::vector<uint8_t>(large.Bits(), large.Bits() + large.Stride() * 70), before);
}

TEST(Canvas, Rotate90OfAnEmptyCanvasIsADepthError)
{
    CPageCanvas canvas;
    // Unlike a size refused by Create, a failed turn is also kept in Error().
    EXPECT_EQ(canvas.Rotate90(), CanvasError::BadDepth);
    EXPECT_EQ(canvas.Error(), CanvasError::BadDepth);
    EXPECT_EQ(canvas.Bits(), nullptr);
    // A bitmap made afterwards tells that it was made, not the turn's error.
    ASSERT_EQ(canvas.Create(4, 3, 32), CanvasError::None);
    EXPECT_EQ(canvas.Error(), CanvasError::None);
}

TEST(Canvas, WritePngKeepsTheColours)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("page.png"));
    QFile file(path);
    // The refused write uses the same QFile as the good one below, so it must leave the file in a
    // state WritePng can still use.
    EXPECT_FALSE(WritePng(CPageCanvas(), file));

    CPageCanvas canvas;
    ASSERT_EQ(canvas.Create(9, 5, 32), CanvasError::None);
    Paint(canvas);
    ASSERT_TRUE(WritePng(canvas, file));
    // Closed before it is read back by its path, so that everything written has reached the file.
    file.close();
    const QImage png(path);
    ASSERT_EQ(png.size(), QSize(9, 5));
    // The canvas's fourth bytes are 0; taken as alpha they would make the whole page transparent.
    EXPECT_FALSE(png.hasAlphaChannel());
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            const Pixel p = At(canvas, x, y);
            EXPECT_EQ(png.pixel(x, y), qRgb(p[2], p[1], p[0]));
        }
    }
    // The folder "no/such" does not exist, so the file cannot be opened, and WritePng has to
    // report that by its return value.
    QFile unwritable(QDir(folder.path()).filePath(QStringLiteral("no/such/x.png")));
    EXPECT_FALSE(WritePng(canvas, unwritable));
}

} // namespace
