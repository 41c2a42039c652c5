// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PageRenderer.h"

#include "render/Fonts.h"
#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "support/RenderOutput.h"
#include "wordlist/UnihanTable.h"
#include "wordlist/WordList.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace saegimteul;

namespace {

// Draws pages of cards into memory and checks them pixel by pixel. A list is written to a
// temporary file, loaded and rendered to a 32-bit canvas; its text is then isolated by comparing
// that canvas with one drawn under a setting that shows no text, so outlines and header cancel
// out. CardBoxes works out where the boxes belong, and its figures are themselves held against
// written-out numbers. Other checks compare the output with Qt's own text drawing, or cover fonts,
// thick lines, shrunken readings, refused scales, page backs and stored settings.
const char* const kCards[] = {"天 하늘 천", "地 땅 지",   "玄 검을 현", "黃 누를 황", "宇 집 우",
                              "宙 집 주",   "洪 넓을 홍", "荒 거칠 황", "日 날 일",   "月 달 월"};

// Repeats the ten cards in order, so with a count of 51 the last line is the first card again.
std::vector<std::string> Cards(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(kCards[i % 10]);
    return lines;
}

int32_t Px(int mm, double s)
{
    return PagePixels(mm, s);
}

// The two boxes of the card in row i, column j, from the page's layout; right and bottom are the
// outlines' own columns and rows.
struct CardBoxes
{
    // middle is the row of the line both boxes share: at 10 px/mm the first card has top 270,
    // middle 490 and bottom 570.
    int32_t left, top, middle, bottom, right;

    // Each edge adds up its millimetres first and converts once, so rounding does not build up
    // from card to card: at the preview's scale the first columns run from 46 to 111 and from 114
    // to 179.
    CardBoxes(int i, int j, double s)
        : left(Px(kGridLeftMm + kColumnPitchMm * j, s)), top(Px(kGridTopMm + kRowPitchMm * i, s)),
          middle(Px(kGridTopMm + kUpperBoxHeightMm + kRowPitchMm * i, s)),
          bottom(Px(kGridTopMm + kUpperBoxHeightMm + kLowerBoxHeightMm + kRowPitchMm * i, s)),
          right(Px(kGridLeftMm + kBoxWidthMm + kColumnPitchMm * j, s))
    {
    }
    // Where text may ink: inside the outlines.
    QRect UpperInside() const
    {
        // A QRect built from two corner points includes both, so one pixel comes off each side to
        // leave the outlines out: 181 to 429 across for the first card at 10 px/mm.
        return QRect(QPoint(left + 1, top + 1), QPoint(right - 1, middle - 1));
    }
    QRect LowerInside() const
    {
        return QRect(QPoint(left + 1, middle + 1), QPoint(right - 1, bottom - 1));
    }
};

// Per pixel of a page at scale s: 1 on an outline, 2 inside a box, 0 elsewhere.
std::vector<uint8_t> Layout(const CPageCanvas& canvas, double s)
{
    const int32_t width = canvas.Width();
    std::vector<uint8_t> kinds(size_t(width) * size_t(canvas.Height()), 0);
    // Fills an area including its right and bottom edges, without checking it against the canvas,
    // so the page has to be large enough for the full grid.
    const auto mark = [&](const QRect& area, uint8_t kind) {
        for (int32_t y = area.top(); y <= area.bottom(); ++y) {
            for (int32_t x = area.left(); x <= area.right(); ++x)
                kinds[size_t(y) * size_t(width) + size_t(x)] = kind;
        }
    };
    for (int i = 0; i < kCardRows; ++i) {
        for (int j = 0; j < kCardColumns; ++j) {
            const CardBoxes b(i, j, s);
            // The order matters: the whole card is marked as outline first, then the two insides
            // overwrite it, which leaves the frame and the shared middle line at 1.
            mark(QRect(QPoint(b.left, b.top), QPoint(b.right, b.bottom)), 1);
            mark(b.UpperInside(), 2);
            mark(b.LowerInside(), 2);
        }
    }
    return kinds;
}

// Needs a 32-bit canvas, as the offset steps 4 bytes a pixel. Copying the bytes reads the value
// without relying on the alignment or type of the buffer.
uint32_t PixelAt(const CPageCanvas& canvas, int32_t x, int32_t y)
{
    uint32_t value;
    std::memcpy(&value, canvas.Bits() + size_t(y) * size_t(canvas.Stride()) + size_t(x) * 4, 4);
    return value;
}

// PixelAt returns all 32 bits, so a match with these two also demands a fourth byte of zero.
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0;

// The pixels in which two renderings of the same size differ.
std::vector<QPoint> Differences(const CPageCanvas& a, const CPageCanvas& b)
{
    // The size of a sets the range for both, so b must not be smaller. Points come out row by row,
    // and a change in the fourth byte alone counts too.
    std::vector<QPoint> points;
    for (int32_t y = 0; y < a.Height(); ++y) {
        for (int32_t x = 0; x < a.Width(); ++x) {
            if (PixelAt(a, x, y) != PixelAt(b, x, y))
                points.emplace_back(x, y);
        }
    }
    return points;
}

// A single differing pixel is enough, so this shows that something was drawn, not what. With no
// differences the answer is false.
bool Inked(const std::vector<QPoint>& differences, const QRect& area)
{
    for (const QPoint& point : differences) {
        if (area.contains(point))
            return true;
    }
    return false;
}

// A stored content setting the program does not know.
constexpr uint32_t kNoText = 4;

// Owns the loaded lists and the folder their files lie in. GoogleTest builds a fresh fixture for
// each test, so no list carries over to the next.
class PageTest : public testing::Test
{
protected:
    // A list loaded from `title`.txt holding `lines` in its section "data".
    CWordList& Load(const std::vector<std::string>& lines,
                    const QString& title = QStringLiteral("카드"))
    {
        // The number of lists so far names the folder, so a second list with the same title gets a
        // file of its own.
        const QString folder = QDir(m_folder.path()).filePath(QString::number(m_lists.size()));
        QDir().mkpath(folder);
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(title + ".txt"));
        {
            // The inner block closes the stream before the list is loaded, so buffered lines have
            // been written out by then.
            std::ofstream out(path.toStdString(), std::ios::binary);
            out << "[data]\n";
            for (const std::string& line : lines)
                out << line << "\n";
        }
        // Held by pointer, so a reference handed out earlier stays valid when the vector grows.
        m_lists.push_back(std::make_unique<CWordList>());
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has to
        // return a reference.
        EXPECT_EQ(m_lists.back()->LoadWordList(path.toStdString(), 0), LoadResult::Ok);
        return *m_lists.back();
    }

    // Page p drawn with the stored content setting `toPrint`.
    static std::unique_ptr<CPageCanvas> Render(const CWordList& list, uint32_t toPrint, double s,
                                               int32_t p, std::u16string font = u"궁서")
    {
        // An unknown setting such as kNoText still gives a full page with outlines and header,
        // which makes it the background that other drawings are compared with.
        auto canvas = std::make_unique<CPageCanvas>();
        EXPECT_TRUE(RenderPrintPage(list, PageStyle{ContentFromSetting(toPrint), std::move(font)},
                                    s, *canvas, p));
        return canvas;
    }

    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<CWordList>> m_lists;
};

struct GridCase
{
    const char* name;
    double s;
    // The lower box's top equals the upper one's bottom because they share a line: 127 for the
    // first card of the preview.
    QRect firstUpper, firstLower, lastUpper, lastLower; // as written: left, top, right, bottom
    // Left and right edges in pairs, so the length must be even: {46, 111, 114, 179} covers two
    // columns.
    std::vector<int32_t> columnEdges;                   // of the first columns
};

class PageGrid : public PageTest, public testing::WithParamInterface<GridCase>
{
};

// Right and bottom are included: Ltrb(46, 70, 111, 127) is 66 pixels wide and 58 high, one more
// than the differences.
QRect Ltrb(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST_P(PageGrid, OutlinesEveryBoxWherePositionsSay)
{
    const GridCase& c = GetParam();
    // Three cards are loaded, yet all fifty places are checked: the outlines do not depend on how
    // many cards there are.
    const auto canvas = Render(Load(Cards(3)), kNoText, c.s, 0);

    const auto asRect = [](const CardBoxes& b, bool upper) {
        return upper ? Ltrb(b.left, b.top, b.right, b.middle)
                     : Ltrb(b.left, b.middle, b.right, b.bottom);
    };
    // These literal figures anchor CardBoxes, which the pixel check below relies on for where the
    // outlines lie.
    EXPECT_EQ(asRect(CardBoxes(0, 0, c.s), true), c.firstUpper);
    EXPECT_EQ(asRect(CardBoxes(0, 0, c.s), false), c.firstLower);
    EXPECT_EQ(asRect(CardBoxes(4, 9, c.s), true), c.lastUpper);
    EXPECT_EQ(asRect(CardBoxes(4, 9, c.s), false), c.lastLower);
    std::vector<int32_t> edges;
    for (int j = 0; j < int(c.columnEdges.size()) / 2; ++j) {
        edges.push_back(CardBoxes(0, j, c.s).left);
        edges.push_back(CardBoxes(0, j, c.s).right);
    }
    EXPECT_EQ(edges, c.columnEdges);

    // Below the header every pixel is black exactly on an outline, else white.
    const std::vector<uint8_t> kinds = Layout(*canvas, c.s);
    int wrong = 0;
    // The first card's top line lies at 27 mm, row 270 at 10 px/mm, so the header's band ends just
    // above it.
    for (int32_t y = Px(27, c.s); y < canvas->Height(); ++y) {
        for (int32_t x = 0; x < canvas->Width(); ++x) {
            const bool outline = kinds[size_t(y) * size_t(canvas->Width()) + size_t(x)] == 1;
            // The counter stands to the right of &&, so it goes up for wrong pixels alone. The
            // first nine are reported one by one, and the total is checked after the loop.
            if (PixelAt(*canvas, x, y) != (outline ? kBlack : kWhite) && ++wrong < 10)
                ADD_FAILURE() << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(wrong, 0);
    // The header inks only inside its rectangle, which starts at (18 mm, 20 mm).
    for (int32_t y = 0; y < Px(27, c.s); ++y) {
        for (int32_t x = 0; x < canvas->Width(); ++x) {
            if (x < Px(18, c.s) || y < Px(20, c.s)) {
                ASSERT_EQ(PixelAt(*canvas, x, y), kWhite) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, PageGrid,
                         testing::Values(GridCase{"Preview",
                                                  kPreviewScale,
                                                  Ltrb(46, 70, 111, 127),
                                                  Ltrb(46, 127, 111, 148),
                                                  Ltrb(655, 392, 720, 449),
                                                  Ltrb(655, 449, 720, 470),
                                                  {46, 111, 114, 179}},
                                         GridCase{"TenPixelsAMillimetre",
                                                  10.0,
                                                  Ltrb(180, 270, 430, 490),
                                                  Ltrb(180, 490, 430, 570),
                                                  Ltrb(2520, 1510, 2770, 1730),
                                                  Ltrb(2520, 1730, 2770, 1810),
                                                  {180, 430, 440, 690, 700, 950}}),
                         [](const testing::TestParamInfo<GridCase>& row) {
                             return row.param.name;
                         });

struct HeaderCase
{
    const char* name;
    int cards; // 0: no list loaded
    // Counted from 0, while the header's text counts from 1.
    int32_t page;
    const char16_t* header;
};

class PageHeader : public PageTest, public testing::WithParamInterface<HeaderCase>
{
};

TEST_P(PageHeader, NamesTheListAndThePage)
{
    const HeaderCase& c = GetParam();
    // Left unloaded, it gives a header with an empty title and 0 pages, while the page number
    // still reads 1.
    const CWordList empty;
    const CWordList& list = c.cards > 0 ? Load(Cards(c.cards)) : empty;
    const auto canvas = Render(list, kNoText, 10.0, c.page);

    // The header as Qt draws a line of text in the header's font from its rectangle's corner.
    QImage expected(canvas->Width(), 270, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        // The block ends the painter before the image's pixels are read.
        QPainter painter(&expected);
        painter.setFont(PageFont(QStringLiteral("맑은 고딕"), 20));
        // At 10 px/mm the page is 2970 by 2100, so these are the header's corner at 18 and 20 mm
        // and the page's last pixel. The image is 270 rows high and cuts off the rest.
        painter.drawText(Ltrb(180, 200, 2969, 2099),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromUtf16(c.header));
    }
    const QImage band = canvas->Image().copy(0, 0, canvas->Width(), 270);
    int inked = 0;
    for (int y = 0; y < 270; ++y) {
        for (int x = 0; x < band.width(); ++x) {
            // The top byte is masked off, because a QImage of this format reports an opaque alpha
            // there.
            ASSERT_EQ(band.pixel(x, y) & 0xFFFFFF, expected.pixel(x, y) & 0xFFFFFF)
                << x << "," << y;
            inked += (band.pixel(x, y) & 0xFF) < 0x80;
        }
    }
    // Two blank bands would match as well; demanding over 200 dark pixels rules that out.
    EXPECT_GT(inked, 200);
}

// At 50 cards a page, 51 cards make two pages. A page past the end keeps its own number, 7/2, and
// is not pulled back to the last one.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageHeader,
    testing::Values(HeaderCase{"FirstOfTwo", 51, 0, u"새김틀 - 카드, 페이지: 1/2"},
                    HeaderCase{"SecondOfTwo", 51, 1, u"새김틀 - 카드, 페이지: 2/2"},
                    HeaderCase{"BeyondTheLast", 51, 6, u"새김틀 - 카드, 페이지: 7/2"},
                    HeaderCase{"NoListLoaded", 0, 0, u"새김틀 - , 페이지: 1/0"}),
    [](const testing::TestParamInfo<HeaderCase>& row) { return row.param.name; });

// A page comes out the same however much text was drawn before it: at a scale no other test
// draws at, the first drawing meets every glyph new, the second finds them all known.
TEST_F(PageTest, APageDrawnAgainIsTheSame)
{
    const CWordList& list = Load(Cards(51));
    const auto first = Render(list, 2, 23.7, 0);
    const auto other = Render(list, 2, 23.7, 1);
    EXPECT_TRUE(Differences(*first, *Render(list, 2, 23.7, 0)).empty());
}

TEST_F(PageTest, SecondPageOfFiftyOneCardsHoldsOneCard)
{
    const CWordList& list = Load(Cards(51));
    const double s = kPreviewScale;
    // The same page without text is taken away, so its header and outlines drop out and the text
    // of the cards remains.
    const auto firstPage = Differences(*Render(list, 2, s, 0), *Render(list, kNoText, s, 0));
    const auto secondPage = Differences(*Render(list, 2, s, 1), *Render(list, kNoText, s, 1));
    for (int i = 0; i < kCardRows; ++i) {
        for (int j = 0; j < kCardColumns; ++j) {
            const CardBoxes boxes(i, j, s);
            // Card 51 has index 50, which falls on the first place of page 1, counting pages from
            // 0.
            const bool first = i == 0 && j == 0;
            EXPECT_TRUE(Inked(firstPage, boxes.UpperInside()) &&
                        Inked(firstPage, boxes.LowerInside()));
            EXPECT_EQ(Inked(secondPage, boxes.UpperInside()), first) << i << "," << j;
            EXPECT_EQ(Inked(secondPage, boxes.LowerInside()), first) << i << "," << j;
        }
    }
}

struct ContentCase
{
    const char* name;
    uint32_t toPrint;
    bool upper, lower;
};

class PageContent : public PageTest, public testing::WithParamInterface<ContentCase>
{
};

TEST_P(PageContent, InksOnlyTheBoxesItShows)
{
    const ContentCase& c = GetParam();
    // A full page, so a box without ink means the setting left it out, not that the cards ran out.
    const CWordList& list = Load(Cards(CWordList::kCardsPerPage));
    const double s = kPreviewScale;
    // 99 is another unknown setting and stands for the page without text. For 4 and 0xFFFFFFFF
    // neither page has text, so no differences are expected.
    const auto differences = Differences(*Render(list, c.toPrint, s, 0), *Render(list, 99, s, 0));
    for (int i = 0; i < kCardRows; ++i) {
        for (int j = 0; j < kCardColumns; ++j) {
            const CardBoxes boxes(i, j, s);
            EXPECT_EQ(Inked(differences, boxes.UpperInside()), c.upper) << i << "," << j;
            EXPECT_EQ(Inked(differences, boxes.LowerInside()), c.lower) << i << "," << j;
        }
    }
    // Nothing else changes: not the outlines, the gaps or the header.
    const std::vector<uint8_t> kinds = Layout(*Render(list, 99, s, 0), s);
    // The marks are indexed by kPreviewWidth, which has to equal the width of the canvas drawn at
    // this scale.
    for (const QPoint& point : differences)
        ASSERT_EQ(kinds[size_t(point.y()) * size_t(kPreviewWidth) + size_t(point.x())], 2)
            << point.x() << "," << point.y();
}

// Setting 3 prints on both sides of the sheet; what is drawn here is the front, which holds the
// Hanja without the reading.
INSTANTIATE_TEST_SUITE_P(Modes, PageContent,
                         testing::Values(ContentCase{"HanjaOnly", 0, true, false},
                                         ContentCase{"HangulOnly", 1, false, true},
                                         ContentCase{"HanjaAndHangul", 2, true, true},
                                         ContentCase{"TwoSidedFront", 3, true, false},
                                         ContentCase{"Four", 4, false, false},
                                         ContentCase{"AllBitsSet", 0xFFFFFFFF, false, false}),
                         [](const testing::TestParamInfo<ContentCase>& row) {
                             return row.param.name;
                         });

class PageText : public PageTest, public testing::WithParamInterface<double>
{
};

// At the preview's scale the Hanja go through Qt's glyph cache; from 64 px up they are filled
// from their outlines.
TEST_P(PageText, StaysInItsBoxIsGreyAndKeepsTheFourthByteZero)
{
    const double s = GetParam();
    std::vector<std::string> cards = Cards(12);
    cards[1] = "地 가나다라마바사아자차카타파하가나다라마바사아자차카타파하"; // far too wide
    const CWordList& list = Load(cards);
    const auto page = Render(list, 2, s, 0);
    const auto differences = Differences(*page, *Render(list, kNoText, s, 0));

    const std::vector<uint8_t> kinds = Layout(*page, s);
    for (const QPoint& point : differences) {
        if (point.y() >= Px(27, s)) { // below the header
            ASSERT_EQ(kinds[size_t(point.y()) * size_t(page->Width()) + size_t(point.x())], 2)
                << point.x() << "," << point.y();
        }
    }

    // The long reading is centred and cut at both edges of its box.
    const QRect wide = CardBoxes(0, 1, s).LowerInside();
    const int band = Px(1, s); // narrower than a letter, wider than the gap between two
    EXPECT_TRUE(Inked(differences, QRect(wide.left(), wide.top(), band, wide.height())));
    // right() is the last column inside the box, so the band starts at right - band + 1: columns
    // 680 to 689 at 10 px/mm.
    EXPECT_TRUE(
        Inked(differences, QRect(wide.right() - band + 1, wide.top(), band, wide.height())));

    // Pure black and white would pass the grey check below, so at least one value in between is
    // needed to show smoothing.
    bool antialiased = false;
    for (int32_t y = 0; y < page->Height(); ++y) {
        for (int32_t x = 0; x < page->Width(); ++x) {
            const uint32_t pixel = PixelAt(*page, x, y);
            ASSERT_EQ(pixel >> 24, 0u) << x << "," << y;
            const uint32_t blue = pixel & 0xFF;
            // The multiplication copies the blue byte into green and red: 0x80 gives 0x808080.
            ASSERT_EQ(pixel & 0xFFFFFF, blue * 0x010101) << x << "," << y; // grey
            antialiased = antialiased || (blue > 0 && blue < 0xFF);
        }
    }
    EXPECT_TRUE(antialiased);
}

INSTANTIATE_TEST_SUITE_P(Scales, PageText, testing::Values(kPreviewScale, 10.0),
                         [](const testing::TestParamInfo<double>& row) {
                             return row.param == kPreviewScale
                                        ? std::string("Preview")
                                        : std::string("TenPixelsAMillimetre");
                         });

class CellText : public PageTest, public testing::WithParamInterface<double>
{
};

// The card's texts land where Qt itself centres a line in a box, in the same shapes.
TEST_P(CellText, MatchesQtsOwnCentredLine)
{
    const double s = GetParam();
    const CWordList& list = Load({"天 하늘 천"});
    const CardBoxes boxes(0, 0, s);
    // The areas take in the left and top lines but not the right and bottom ones: 180 to 429
    // across and 270 to 489 down at 10 px/mm. Both drawings must use the same areas, as the text
    // is centred in them.
    const QRect upper = Ltrb(boxes.left, boxes.top, boxes.right - 1, boxes.middle - 1);
    const QRect lower = Ltrb(boxes.left, boxes.middle, boxes.right - 1, boxes.bottom - 1);
    // Letters of 12 mm and 4 mm, so 120 and 40 px at 10 px/mm.
    const QFont hanja = PageFont(QStringLiteral("궁서"), Px(12, s));
    const QFont hangul = PageFont(QStringLiteral("맑은 고딕"), Px(4, s));

    CPageCanvas canvas;
    ASSERT_EQ(canvas.Create(boxes.right + 2, boxes.bottom + 2, 32), CanvasError::None);
    canvas.Clear();
    // False, as no card follows the single one at index 0.
    EXPECT_FALSE(DrawCell(list, PageStyle{PrintContent::HanjaAndHangul, u"궁서"}, canvas, upper,
                          lower, 0, hanja, hangul));

    QImage expected(canvas.Width(), canvas.Height(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setFont(hanja);
        painter.drawText(upper, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("天"));
        painter.setFont(hangul);
        painter.drawText(lower, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("하늘 천"));
    }
    const QImage drawn = canvas.Image();
    // Each box is measured by itself, so the large Hanja cannot hide a misplaced reading.
    for (const QRect& box : {upper, lower}) {
        SCOPED_TRACE(box.y());
        double ink = 0, difference = 0;
        int largest = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const int a = qRed(drawn.pixel(x, y));
                const int b = qRed(expected.pixel(x, y));
                // Counted in whole black pixels: a grey of 128 adds about half of one.
                ink += (255 - b) / 255.0;
                difference += std::abs(a - b) / 255.0;
                largest = std::max(largest, std::abs(a - b));
            }
        }
        // Two blank boxes would agree perfectly, and a 2 percent limit on next to no ink would say
        // nothing.
        ASSERT_GT(ink, 20);
        EXPECT_LE(difference, ink * 0.02); // the same shapes in the same places,
        EXPECT_LE(largest, 96);            // told apart by antialiasing only
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, CellText, testing::Values(kPreviewScale, 10.0, 600 / 25.4),
                         [](const testing::TestParamInfo<double>& row) {
                             // A dot is not allowed in the name, so the scale is multiplied by ten
                             // and cut to an integer: 600 / 25.4, which is 600 dpi in pixels per
                             // millimetre, is about 23.62 and gives Scale236.
                             return "Scale" + std::to_string(int(row.param * 10));
                         });

TEST(PageFonts, KoreanFacesResolveToInstalledFamiliesWithTheGlyphs)
{
    // At least one family of each list has to be installed where the test runs, and the Korean
    // names below have to resolve to it.
    const QStringList gothic{"NanumGothic", "Noto Sans CJK KR", "UnDotum"};
    const QStringList gungsuh{"UnGungseo", "NanumMyeongjo", "UnBatang"};
    const QFont hangul(QStringLiteral("맑은 고딕"));
    const QFont hanja(QStringLiteral("궁서"));
    // QFontInfo reports the family actually matched, where the QFont itself would give back the
    // name asked for.
    EXPECT_TRUE(gothic.contains(QFontInfo(hangul).family()))
        << qPrintable(QFontInfo(hangul).family());
    EXPECT_TRUE(gungsuh.contains(QFontInfo(hanja).family()))
        << qPrintable(QFontInfo(hanja).family());
    EXPECT_TRUE(QRawFont::fromFont(hangul).supportsCharacter(U'천'));
    EXPECT_TRUE(QRawFont::fromFont(hangul).supportsCharacter(U'天'));
    EXPECT_TRUE(QRawFont::fromFont(hanja).supportsCharacter(U'天'));
}

TEST_F(PageTest, EmptyFontNameDrawsTheHanjaInGungsuh)
{
    const CWordList& list = Load(Cards(10));
    const double s = kPreviewScale;
    const auto gungsuh = Render(list, 0, s, 0, u"궁서");
    EXPECT_TRUE(Differences(*Render(list, 0, s, 0, u""), *gungsuh).empty());
    // Another face must change the ink; otherwise the equality above would also hold if the font's
    // name were ignored.
    EXPECT_FALSE(Differences(*Render(list, 0, s, 0, u"맑은 고딕"), *gungsuh).empty());
}

TEST_F(PageTest, UnknownFaceFallsBackWithoutAWord)
{
    const CWordList& list = Load(Cards(10));
    // Qt takes the handler as a plain function pointer, to which a lambda with captures cannot
    // convert; a static can be used without one.
    static int messages;
    // The static outlives the test, so a repeated run has to start again from 0.
    messages = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString&) { ++messages; });
    const auto canvas = Render(list, 0, kPreviewScale, 0, u"No Such Face 7f3a");
    // Put back before the checks, so later messages reach the handler that was there before.
    qInstallMessageHandler(previous);
    EXPECT_EQ(messages, 0);
    // Falling back quietly is not enough: the Hanja still has to appear in its box.
    const auto differences = Differences(*canvas, *Render(list, kNoText, kPreviewScale, 0));
    EXPECT_TRUE(Inked(differences, CardBoxes(0, 0, kPreviewScale).UpperInside()));
}

TEST_F(PageTest, DrawCellDrawsTheCardAtItsPositionAndSaysWhetherOneFollows)
{
    const CWordList& list = Load(Cards(3));
    const CardBoxes boxes(0, 0, kPreviewScale);
    const QRect upper = Ltrb(boxes.left, boxes.top, boxes.right - 1, boxes.middle - 1);
    const QRect lower = Ltrb(boxes.left, boxes.middle, boxes.right - 1, boxes.bottom - 1);
    const QFont font = PageFont(QStringLiteral("맑은 고딕"), 20);
    const PageStyle both{PrintContent::HanjaAndHangul, {}};
    struct Row
    {
        int32_t q;
        // follows is the expected result of DrawCell, true while another card comes after q; drawn
        // says whether q itself is a card. The two part at the last card: q 2 is drawn but returns
        // false.
        bool follows, drawn;
    };
    for (const Row row : {Row{0, true, true}, Row{1, true, true}, Row{2, false, true},
                          Row{3, false, false}, Row{-1, false, false}}) {
        SCOPED_TRACE(row.q);
        CPageCanvas canvas;
        ASSERT_EQ(canvas.Create(200, 200, 32), CanvasError::None);
        canvas.Clear();
        EXPECT_EQ(DrawCell(list, both, canvas, upper, lower, row.q, font, font), row.follows);
        bool inked = false;
        for (int32_t y = 0; y < 200; ++y) {
            for (int32_t x = 0; x < 200; ++x)
                inked = inked || PixelAt(canvas, x, y) != kWhite;
        }
        // DrawCell adds no outlines of its own, so for q 3 and -1 the canvas has to stay white
        // throughout.
        EXPECT_EQ(inked, row.drawn);
    }
}

TEST_F(PageTest, NothingIsDrawnOnAnEmptyCanvasOrAtAScaleThatCannotBe)
{
    const CWordList& list = Load(Cards(3));
    const PageStyle both{PrintContent::HanjaAndHangul, {}};
    CPageCanvas empty;
    RenderPage(list, both, kPreviewScale, empty, 0);
    // RenderPage draws on the canvas it is given and makes no buffer, unlike RenderPrintPage.
    EXPECT_EQ(empty.Bits(), nullptr);

    CPageCanvas canvas;
    ASSERT_EQ(canvas.Create(100, 100, 32), CanvasError::None);
    // The last scale is finite and positive, but its positions go far past 32-bit pixels: 18 mm
    // alone would be 1.8e13.
    for (const double s : {0.0, -kPreviewScale, std::nan(""), 1e12}) {
        canvas.Clear();
        RenderPage(list, both, s, canvas, 0);
        for (int32_t y = 0; y < 100; ++y) {
            for (int32_t x = 0; x < 100; ++x)
                ASSERT_EQ(PixelAt(canvas, x, y), kWhite) << s;
        }
    }
}

// Thick outlines are 0.2 mm wide and at least a pixel, centred on the one-pixel lines: at the
// preview's scale they are those lines.
TEST_F(PageTest, ThickOutlinesAreCentredOnTheThinOnes)
{
    const CWordList& list = Load(Cards(3));
    // The third value asks for thick outlines, the fourth for shrinking readings to fit.
    PageStyle thick{ContentFromSetting(kNoText), {}, true, false};
    const PageStyle thin{ContentFromSetting(kNoText), {}, false, false};
    CPageCanvas thickCanvas, thinCanvas;
    ASSERT_TRUE(RenderPrintPage(list, thick, kPreviewScale, thickCanvas, 0) &&
                RenderPrintPage(list, thin, kPreviewScale, thinCanvas, 0));
    // 0.2 mm is about half a pixel at this scale, so the one-pixel minimum applies.
    EXPECT_TRUE(Differences(thickCanvas, thinCanvas).empty());

    struct Row
    {
        double s;
        // At 10 px/mm the line is 2 px wide, and the extra row goes before the thin line: 1 and 0.
        // At 12.5 it is 2.5 px, drawn as 3: 1 and 1.
        int32_t before, after; // rows of ink above and below each thin line
    } rows[] = {{10.0, 1, 0}, {12.5, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.s);
        ASSERT_TRUE(RenderPrintPage(list, thick, row.s, thickCanvas, 0));
        const CardBoxes box(1, 1, row.s);
        // Halfway between the side lines, so the column sampled meets the card's horizontal lines
        // and no vertical one.
        const int32_t x = (box.left + box.right) / 2;
        for (const int32_t y : {box.top, box.middle, box.bottom}) {
            // Reaches one pixel past the ink on both sides, so a line too thick fails as well as
            // one too thin.
            for (int32_t k = -row.before - 1; k <= row.after + 1; ++k) {
                const bool ink = k >= -row.before && k <= row.after;
                EXPECT_EQ(PixelAt(thickCanvas, x, y + k), ink ? kBlack : kWhite) << y << "+" << k;
            }
        }
        // Halfway down the upper box, where the row sampled crosses the left side line away from
        // any horizontal one.
        const int32_t y = (box.top + box.middle) / 2;
        for (int32_t k = -row.before - 1; k <= row.after + 1; ++k) {
            const bool ink = k >= -row.before && k <= row.after;
            EXPECT_EQ(PixelAt(thickCanvas, box.left + k, y), ink ? kBlack : kWhite) << k;
        }
        // The corners stay square: the top line reaches as far out as the side line is wide.
        EXPECT_EQ(PixelAt(thickCanvas, box.left - row.before, box.top - row.before), kBlack);
    }
}

// A reading wider than its box shrinks until it fits, down to half its size; one still too wide
// then is cut at the box's edges as ever.
TEST_F(PageTest, FittedReadingsStayInsideTheirBox)
{
    std::vector<std::string> cards = Cards(2);
    cards[0] = "天 가나다라마바사아자"; // fits at about two thirds of its size
    cards[1] = "地 가나다라마바사아자차카타파하가나다라마바사아자차카타파하"; // fits at no size
    const CWordList& list = Load(cards);
    for (const double s : {kPreviewScale, 10.0}) {
        SCOPED_TRACE(s);
        // Gives the ink of the readings by themselves, with shrinking on or off, by comparing with
        // the page without text.
        const auto page = [&](bool fit) {
            auto canvas = std::make_unique<CPageCanvas>();
            EXPECT_TRUE(RenderPrintPage(list, PageStyle{PrintContent::HangulOnly, {}, false, fit},
                                        s, *canvas, 0));
            return Differences(*canvas, *Render(list, kNoText, s, 0));
        };
        const int band = 1; // the columns next to the outlines
        // Ink in the first or last column inside the outlines is the sign of a text cut there; a
        // centred text that fits leaves both columns free.
        const auto edges = [&](const std::vector<QPoint>& ink, int column) {
            const QRect inside = CardBoxes(0, column, s).LowerInside();
            return Inked(ink, QRect(inside.left(), inside.top(), band, inside.height())) ||
                   Inked(ink,
                         QRect(inside.right() - band + 1, inside.top(), band, inside.height()));
        };
        const auto fitted = page(true);
        const auto cut = page(false);
        EXPECT_TRUE(edges(cut, 0));
        EXPECT_FALSE(edges(fitted, 0));
        // A reading left out altogether would also keep the edges free, so ink is demanded as
        // well.
        EXPECT_TRUE(Inked(fitted, CardBoxes(0, 0, s).LowerInside()));
        // The one too wide at any size comes at half its size, cut: its ink is lower.
        EXPECT_TRUE(edges(fitted, 1));
        const auto inkHeight = [&](const std::vector<QPoint>& ink) {
            const QRect inside = CardBoxes(0, 1, s).LowerInside();
            int top = INT32_MAX, bottom = -1;
            for (const QPoint& point : ink) {
                if (inside.contains(point)) {
                    top = std::min(top, point.y());
                    bottom = std::max(bottom, point.y());
                }
            }
            return bottom - top;
        };
        // About half the height is expected, and three quarters leaves room for rounding to
        // pixels: if the cut text is 24 high, the fitted one may be at most 17.
        EXPECT_LT(inkHeight(fitted), inkHeight(cut) * 3 / 4);
    }
}

// Whatever the canvas held, the page gets one of its own size at 32 bits; a scale that gives no
// page leaves the canvas empty.
TEST_F(PageTest, RenderPrintPageMakesTheCanvasAnew)
{
    const CWordList& list = Load(Cards(51));
    const PageStyle both{PrintContent::HanjaAndHangul, {}};
    struct Row
    {
        const char* name;
        double s;
        // For A4 at 300 dpi, 297 mm * 3508 / 297 is 3508 px, and 210 mm comes to 2480.4, so 2480.
        int32_t width, height; // 0: no canvas
    } rows[] = {{"the preview", kPreviewScale, 772, 546},
                {"the default sheet, 10 px/mm", 10.0, 2970, 2100},
                {"A4 at 300 dpi", 3508 / 297.0, 3508, 2480},
                {"no scale", 0.0, 0, 0},
                {"a page past 32-bit pixels", 1e9, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPageCanvas canvas;
        // Starts with another size and depth, so a canvas that was merely cleared and reused would
        // fail the checks below.
        ASSERT_EQ(canvas.Create(100, 50, 24), CanvasError::None);
        EXPECT_EQ(RenderPrintPage(list, both, row.s, canvas, 0), row.width > 0);
        // For the refused scales both sizes are 0: the old canvas of 100 by 50 is gone, not left
        // in place.
        EXPECT_EQ(canvas.Width(), row.width);
        EXPECT_EQ(canvas.Height(), row.height);
        if (row.width > 0) {
            EXPECT_EQ(canvas.BitsPerPixel(), 32);
            CPageCanvas drawn;
            ASSERT_TRUE(drawn.Create(row.width, row.height, 32) == CanvasError::None &&
                        drawn.Clear());
            // Creating, clearing and drawing in separate steps must give the same bytes, compared
            // over the whole stride of each row.
            RenderPage(list, both, row.s, drawn, 0);
            EXPECT_EQ(std::memcmp(canvas.Bits(), drawn.Bits(),
                                  size_t(drawn.Stride()) * size_t(drawn.Height())),
                      0);
        }
    }
}

// The rows of `area` on `canvas` that hold ink, as runs: each its first row and the one after its
// last; and the columns of the last run's ink.
struct InkRuns
{
    std::vector<std::pair<int32_t, int32_t>> rows;
    // The starting values form an empty range, so the first inked column replaces both.
    int32_t lastLeft = INT32_MAX, lastRight = -1;
};

// Joins neighbouring inked rows into runs: ink in rows 5, 6 and 9 gives (5, 7) and (9, 10). As a
// run ends one past its last row, row 9 differs from the stored end 7 and opens a new run.
InkRuns InkIn(const CPageCanvas& canvas, const QRect& area)
{
    InkRuns runs;
    for (int32_t y = area.top(); y <= area.bottom(); ++y) {
        int32_t left = INT32_MAX, right = -1;
        for (int32_t x = area.left(); x <= area.right(); ++x) {
            if (PixelAt(canvas, x, y) != kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (right < 0)
            continue;
        if (runs.rows.empty() || runs.rows.back().second != y) {
            runs.rows.emplace_back(y, y + 1);
            // A new run forgets the columns of the one before, so what is left at the end belongs
            // to the last run.
            runs.lastLeft = INT32_MAX;
            runs.lastRight = -1;
        } else {
            runs.rows.back().second = y + 1;
        }
        runs.lastLeft = std::min(runs.lastLeft, left);
        runs.lastRight = std::max(runs.lastRight, right);
    }
    return runs;
}

// With the option, a back shows a card's stroke count and radical on a small line centred under
// its reading, which rises to make room, both inside the area behind the card and apart; a card
// whose Hanja the list has none for is drawn as without the option.
TEST_F(PageTest, BackShowsTheStrokesUnderTheReading)
{
    CWordList& list = Load({"木 나무 목", "一 한 일"});
    CUnihanTable unihan;
    // Hexadecimal code point, stroke count and radical, parted by tabs: U+6728 is 木, so the first
    // card gets data and the second does not.
    unihan.LoadFromText("6728\t4\t木\n"); // 一 unknown
    // Has to come after both the list and the table are loaded and before the pages are drawn, as
    // drawing is handed the list but not the table.
    list.LookUpStrokes(unihan);
    const double s = 10.0;
    const auto back = [&](bool strokeInfo) {
        // Everything but strokeInfo is the same in each call, so differences between two backs
        // come from that option.
        PageStyle style{PrintContent::TwoSided, {}};
        style.strokeInfo = strokeInfo;
        auto canvas = std::make_unique<CPageCanvas>();
        EXPECT_TRUE(RenderPrintPage(list, style, s, *canvas, 0, PageSide::Back));
        return canvas;
    };
    // Drawn once before, as a page drawn first can differ from itself drawn again at the edges of
    // its glyphs.
    back(false);
    back(true);
    const auto plain = back(false);
    const auto shown = back(true);
    // Behind the first two cards, over the long edge: the rows mirrored.
    const auto behind = [&](int column) {
        const CardBoxes card(0, column, s);
        // Rows are mirrored and columns kept: at 10 px/mm the page has 2100 rows, so the card's
        // rows 270 to 570 become 2099 - 570 = 1529 to 2099 - 270 = 1829.
        const int32_t height = Px(kPageHeightMm, s);
        return QRect(QPoint(card.left, height - 1 - card.bottom),
                     QPoint(card.right, height - 1 - card.top));
    };
    const std::vector<QPoint> changed = Differences(*plain, *shown);
    ASSERT_FALSE(changed.empty());
    // This also shows that the second card is unchanged, since its place lies outside behind(0).
    for (const QPoint& point : changed)
        ASSERT_TRUE(behind(0).contains(point)) << point.x() << "," << point.y();

    const InkRuns before = InkIn(*plain, behind(0));
    const InkRuns after = InkIn(*shown, behind(0));
    ASSERT_EQ(before.rows.size(), 1u);
    // The area takes in the places of the card's outlines. A side line there would ink every row
    // and merge both texts into one run, so two runs also mean that the back has none.
    ASSERT_EQ(after.rows.size(), 2u);
    const auto middle = [](const std::pair<int32_t, int32_t>& run) {
        return (run.first + run.second) / 2.0;
    };
    // InkIn lists runs from the top down, so the reading comes first and the stroke line second.
    const auto [reading, line] = std::pair(after.rows[0], after.rows[1]);
    EXPECT_NEAR(middle(reading), middle(before.rows[0]) - kStrokeReadingRiseMm * s, 0.5 * s);
    EXPECT_NEAR(middle(line), behind(0).center().y() + kStrokeLineDropMm * s, 1.0 * s);
    // reading.second is one past the reading's last row, so the difference is the number of blank
    // rows between the two, at least 10 here.
    EXPECT_GE(line.first - reading.second, 1.0 * s) << "the line keeps 1 mm from the reading";
    EXPECT_LE(line.second - line.first, kStrokeEmMm * s);
    EXPECT_GT(line.second - line.first, kStrokeEmMm * s / 2);
    // lastRight is itself inked, hence the + 1. The area's centre gets 0.5 to match: columns 180
    // to 430 have their middle pixel at 305, whose own middle is 305.5.
    EXPECT_NEAR((after.lastLeft + after.lastRight + 1) / 2.0, behind(0).center().x() + 0.5,
                0.5 * s);
}

TEST(PageStyles, TheStoredContentStandsForWhatTheCardsShow)
{
    EXPECT_EQ(ContentFromSetting(0), PrintContent::HanjaOnly);
    EXPECT_EQ(ContentFromSetting(1), PrintContent::HangulOnly);
    EXPECT_EQ(ContentFromSetting(2), PrintContent::HanjaAndHangul);
    EXPECT_EQ(ContentFromSetting(3), PrintContent::TwoSided);
    // Values beyond the four known ones show no text instead of falling back to one of them; the
    // page tests rely on this when they draw with 4.
    for (const uint32_t foreign : {4u, 7u, 0xFFFFFFFFu})
        EXPECT_EQ(ContentFromSetting(foreign), PrintContent::NoText) << foreign;
    EXPECT_EQ(FlipEdgeFromSetting(0), FlipEdge::Long);
    EXPECT_EQ(FlipEdgeFromSetting(1), FlipEdge::Short);
    EXPECT_EQ(FlipEdgeFromSetting(2), FlipEdge::Long); // unknown: the usual way
}

} // namespace
