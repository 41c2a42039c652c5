// SPDX-License-Identifier: GPL-3.0-or-later
// Two-sided cards, the calibration sheet and the printer offsets from the command line, read back
// from the PDF files with poppler.

#include "render/PageLayout.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace saegimteul;

namespace {

using TwoSidedToolTest = ToolTest;

constexpr double kPointsPerMm = 72 / 25.4;

// 51 cards: page 1 full, page 2 holding the last card alone. Each reading names its card.
std::string FiftyOneCards()
{
    const QString hanja = QStringLiteral(
        "天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏閏餘成歲律呂調陽雲騰致雨露結爲霜金生麗水"
        "玉出崑岡劍號巨闕珠稱夜光果珍李柰菜重芥薑海鹹河淡");
    std::string text = "[data]\n";
    for (int i = 0; i < 51; ++i)
        text += QString(hanja[i]).toStdString() + " 글" + std::to_string(i) + "\n";
    return text;
}

QString Poppler(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of page `page` as pdftotext lays them out: their text boxes in millimetres.
std::vector<std::pair<QString, QRectF>> Words(const fs::path& pdf, int page)
{
    const QString p = QString::number(page);
    const QString xhtml =
        Poppler(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), p, QStringLiteral("-l"), p,
                 QString::fromStdString(pdf.string()), QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<std::pair<QString, QRectF>> words;
    for (const auto& m : word.globalMatch(xhtml)) {
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.emplace_back(m.captured(5), QRectF(from / kPointsPerMm, to / kPointsPerMm));
    }
    return words;
}

int Pages(const fs::path& pdf)
{
    const QString info = Poppler(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    const auto match = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The card area (both boxes) of layout position q, in millimetres.
QRectF CardMm(int q)
{
    const int row = (q % 50) / kCardColumns;
    const int column = q % kCardColumns;
    return QRectF(kGridLeftMm + column * kColumnPitchMm, kGridTopMm + row * kRowPitchMm,
                  kBoxWidthMm, kUpperBoxHeightMm + kLowerBoxHeightMm);
}

QPointF Behind(QPointF front, bool shortEdge)
{
    return shortEdge ? QPointF(kPageWidthMm - front.x(), front.y())
                     : QPointF(front.x(), kPageHeightMm - front.y());
}

// Page `page` rasterised in grey at `dpi`.
QImage Raster(const fs::path& pdf, int page, int dpi)
{
    const QString p = QString::number(page);
    const fs::path stem = pdf.parent_path() / ("raster-" + std::to_string(page));
    Poppler(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
             QString::number(dpi), QStringLiteral("-f"), p, QStringLiteral("-l"), p,
             QString::fromStdString(pdf.string()), QString::fromStdString(stem.string())});
    return QImage(QString::fromStdString(stem.string() + ".pgm"));
}

// The smallest rectangle around the pixels darker than mid-grey.
QRect Ink(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The runs of pixels darker than mid-grey along a row (`across`) or a column of `image` through
// pixel `at`, from pixel `from` on: each its first pixel and the one after its last.
std::vector<std::pair<int, int>> DarkRuns(const QImage& image, bool across, int at, int from)
{
    std::vector<std::pair<int, int>> runs;
    const int end = across ? image.width() : image.height();
    for (int i = from; i < end; ++i) {
        const bool dark = qGray(across ? image.pixel(i, at) : image.pixel(at, i)) < 128;
        if (dark && (runs.empty() || runs.back().second != i))
            runs.emplace_back(i, i + 1);
        else if (dark)
            runs.back().second = i + 1;
    }
    return runs;
}

// The card areas of a front as it printed, in millimetres by layout position, each from its
// outlines' outer edges: a row through the first row's lower boxes (empty on a two-sided front)
// crosses both sides of every column, a column just inside the first column's left edge the
// three edges of every row.
std::vector<QRectF> PrintedCards(const QImage& front, int dpi)
{
    const double s = dpi / 25.4;
    const auto sides =
        DarkRuns(front, true, int((kGridTopMm + kUpperBoxHeightMm + kLowerBoxHeightMm / 2) * s), 0);
    const auto edges =
        DarkRuns(front, false, int((kGridLeftMm + 0.5) * s), int((kGridTopMm - 2) * s));
    std::vector<QRectF> cards;
    if (sides.size() != 2 * kCardColumns || edges.size() != 3 * kCardRows)
        return cards;
    for (int q = 0; q < kCardRows * kCardColumns; ++q) {
        const int row = q / kCardColumns;
        const int column = q % kCardColumns;
        cards.emplace_back(QPointF(sides[2 * column].first, edges[3 * row].first) / s,
                           QPointF(sides[2 * column + 1].second, edges[3 * row + 2].second) / s);
    }
    return cards;
}

} // namespace

// Every page's front, then its back, for each copy; on the back each reading's text box centred
// within a device pixel behind its card's centre as the front printed it, and no other text; the
// fronts without the readings.
TEST_F(TwoSidedToolTest, BacksCarryTheReadingsBehindTheirCards)
{
    const fs::path list = List("cards.txt", FiftyOneCards());
    constexpr int kDpi = 600;
    const double pixelMm = 25.4 / kDpi;
    QImageReader::setAllocationLimit(512); // a 600 dpi front read back whole
    for (const bool shortEdge : {false, true}) {
        const fs::path pdf = m_dir / (shortEdge ? "short.pdf" : "long.pdf");
        const ToolRun run = Run({"--content", "duplex", "--flip", shortEdge ? "short" : "long",
                                 "--copies", "2", "--pdf", pdf.string(), list.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(Pages(pdf), 2 * 2 * 2);
        // The page is drawn at the sheet's scale in whole points (7017 pixels across the sheet's
        // 7015.75) and its edges cut to whole pixels: what the back must lie behind is the front
        // as printed, not as laid out in millimetres.
        const std::vector<QRectF> printed = PrintedCards(Raster(pdf, 1, kDpi), kDpi);
        ASSERT_EQ(int(printed.size()), 50);
        for (int sheet = 0; sheet < 8; ++sheet) {
            const int page = (sheet / 2) % 2;
            const auto words = Words(pdf, sheet + 1);
            if (sheet % 2 == 0) { // a front: the header and the Hanja, no reading
                ASSERT_FALSE(words.empty()) << sheet;
                for (const auto& [text, box] : words)
                    EXPECT_FALSE(text.startsWith(u'글')) << sheet << " " << text.toStdString();
                continue;
            }
            const int cards = page == 0 ? 50 : 1;
            ASSERT_EQ(int(words.size()), cards) << "sheet " << sheet;
            for (const auto& [text, box] : words) {
                bool ok = false;
                const int q = text.mid(1).toInt(&ok);
                ASSERT_TRUE(ok && text.startsWith(u'글')) << text.toStdString();
                EXPECT_EQ(q / 50, page) << q;
                const QPointF expected = Behind(printed[q % 50].center(), shortEdge);
                EXPECT_LE(std::abs(box.center().x() - expected.x()), pixelMm)
                    << shortEdge << " card " << q;
                EXPECT_LE(std::abs(box.center().y() - expected.y()), pixelMm)
                    << shortEdge << " card " << q;
                EXPECT_LE(box.width(), 23.0 + pixelMm) << q;
            }
        }
        // The back of page 2: one reading's ink, inside the area behind its card, and nothing
        // else: no grid and no header.
        constexpr int kRasterDpi = 100;
        const QImage back = Raster(pdf, 4, kRasterDpi);
        ASSERT_FALSE(back.isNull());
        const double s = kRasterDpi / 25.4;
        const QRectF card = CardMm(50);
        const QPointF a = Behind(card.topLeft(), shortEdge) * s;
        const QPointF b = Behind(card.bottomRight(), shortEdge) * s;
        const QRect area = QRectF(a, b).normalized().toAlignedRect();
        const QRect ink = Ink(back);
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_TRUE(area.contains(ink)) << shortEdge;
    }
}

// Each side of the calibration sheet says which it is, what to do and which way a plus offset
// moves it, as text; its rulers count up to the right and down as that side is read, whichever
// edge the sheet turns over, so that a reading on a side is what that side's offset needs.
TEST_F(TwoSidedToolTest, CalibrationSheetSaysWhatEachSideIs)
{
    const QString howTo = QStringLiteral("불빛에 비추어 앞뒤 십자의 어긋남을 자로 잽니다");
    const QString plus = QStringLiteral("가로 → 오른쪽, 세로 ↓ 아래쪽");
    for (const char* edge : {"long", "short"}) {
        const fs::path pdf = m_dir / (std::string(edge) + ".pdf");
        const ToolRun run = Run({"--calibration-sheet", "--flip", edge, "--pdf", pdf.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ASSERT_EQ(Pages(pdf), 2);
        for (const int page : {1, 2}) {
            const QString p = QString::number(page);
            const QString text =
                Poppler(QStringLiteral("pdftotext"),
                        {QStringLiteral("-f"), p, QStringLiteral("-l"), p,
                         QString::fromStdString(pdf.string()), QStringLiteral("-")});
            const bool front = page == 1;
            EXPECT_TRUE(text.contains(front ? QStringLiteral("앞면") : QStringLiteral("뒷면")))
                << edge << page << text.toStdString();
            EXPECT_EQ(text.contains(QStringLiteral("뒷면")), !front) << edge << page;
            EXPECT_TRUE(text.contains(howTo)) << edge << page;
            EXPECT_TRUE(text.contains(plus)) << edge << page;
            EXPECT_TRUE(text.contains(QStringLiteral("가로 + →")) &&
                        text.contains(QStringLiteral("세로 + ↓")))
                << edge << page;

            // The rulers' ends: the top one's along x at 10 mm down, the left one's along y.
            const auto words = Words(pdf, page);
            const auto at = [&](const char* number, QPointF place) {
                return std::any_of(words.begin(), words.end(), [&](const auto& word) {
                    return word.first == QLatin1String(number) &&
                           std::abs(word.second.center().x() - place.x()) < 1.5 &&
                           std::abs(word.second.center().y() - place.y()) < 3;
                });
            };
            const QPointF centre(kPageWidthMm / 2.0, kPageHeightMm / 2.0);
            EXPECT_TRUE(at("+20", {centre.x() + 20, 17.5}) && at("-20", {centre.x() - 20, 17.5}))
                << edge << page;
            EXPECT_TRUE(at("+20", {20, centre.y() + 20}) && at("-20", {20, centre.y() - 20}))
                << edge << page;
        }
    }
}

// An offset of +1 mm moves the drawing by round(1 mm × dpi / 25.4) device pixels, on its own side.
// The crosshair runs from edge to edge and is cut there: each edge of the ink compared is one that
// the move brings in from the page's edge.
TEST_F(TwoSidedToolTest, OffsetsMoveEachSideByWholeDevicePixels)
{
    constexpr int kDpi = 100;
    const int shift = int(std::lround(kDpi / 25.4));
    const auto inkOf = [&](const std::string& offsets, int page) {
        const fs::path pdf = m_dir / ("calibration" + offsets + ".pdf");
        const ToolRun run = Run({"--calibration-sheet", "--offset", offsets, "--dpi",
                                 std::to_string(kDpi), "--pdf", pdf.string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Pages(pdf), 2);
        return Ink(Raster(pdf, page, kDpi));
    };
    const QRect front = inkOf("0,0,0,0", 1);
    const QRect back = inkOf("0,0,0,0", 2);
    ASSERT_FALSE(front.isEmpty());
    const QRect frontMoved = inkOf("1,+1.0,0,0", 1);
    EXPECT_LE(std::abs(frontMoved.left() - front.left() - shift), 1);
    EXPECT_LE(std::abs(frontMoved.top() - front.top() - shift), 1);
    EXPECT_EQ(inkOf("1,+1.0,0,0", 2), back); // the back stays
    const QRect backMoved = inkOf("0,0,-1,1", 2);
    EXPECT_LE(std::abs(backMoved.right() - back.right() + shift), 1);
    EXPECT_LE(std::abs(backMoved.top() - back.top() - shift), 1);
}

// --stroke-info, or the saved "획수·부수", puts each Hanja's stroke count and radical from the
// program's table under its reading on the backs; without either, and on the fronts, there are
// none.
TEST_F(TwoSidedToolTest, StrokeInfoShowsStrokesAndRadicalsOnTheBacks)
{
    const fs::path list = List("strokes.txt", "[data]\n木 나무 목\n學 배울 학\n");
    const std::string saved = "Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_CURRENT_USER\\SOFTWARE\\Saegimteul]\n"
                              "\"strokeInfo\"=dword:00000001\n";
    const struct
    {
        const char* name;
        bool option, savedOn, shown;
    } rows[] = {{"option", true, false, true},
                {"saved", false, true, true},
                {"neither", false, false, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove(m_dir / "config/Saegimteul/settings.reg");
        if (row.savedOn)
            WriteFile(m_dir / "config/Saegimteul/settings.reg", saved);
        const fs::path pdf = m_dir / (std::string(row.name) + ".pdf");
        std::vector<std::string> args = {"--content", "duplex", "--pdf", pdf.string(),
                                         list.string()};
        if (row.option)
            args.insert(args.begin(), "--stroke-info");
        const ToolRun run = Run(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        ASSERT_EQ(Pages(pdf), 2);
        const QString path = QString::fromStdString(pdf.string());
        const QString front =
            Poppler(QStringLiteral("pdftotext"),
                    {QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
        const QString back =
            Poppler(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QStringLiteral("2"), path, QStringLiteral("-")});
        EXPECT_TRUE(back.contains(QStringLiteral("배울 학"))) << back.toStdString();
        EXPECT_FALSE(front.contains(QStringLiteral("획"))) << front.toStdString();
        EXPECT_EQ(back.contains(QStringLiteral("4획 · 木부")), row.shown) << back.toStdString();
        EXPECT_EQ(back.contains(QStringLiteral("16획 · 子부")), row.shown) << back.toStdString();
    }

    // A tool without its table beside it prints the backs without them, and says so.
    const fs::path alone = m_dir / "alone" / "saegimteul-print";
    fs::create_directories(alone.parent_path());
    fs::copy_file(SAEGIMTEUL_PRINT_TOOL, alone);
    const fs::path pdf = m_dir / "alone.pdf";
    const ToolRun run =
        Run({"--stroke-info", "--content", "duplex", "--pdf", pdf.string(), list.string()}, {}, {},
            alone.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("cannot read '" +
                           (alone.parent_path() / "Unihan/HanjaTable.txt").string() +
                           "': No such file or directory\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("printed without strokes and radicals\n"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(Poppler(QStringLiteral("pdftotext"),
                         {QString::fromStdString(pdf.string()), QStringLiteral("-")})
                     .contains(QStringLiteral("획")));
}

TEST_F(TwoSidedToolTest, BadOffsetsAndFlipsAreUsageErrors)
{
    const fs::path list = List("cards.txt", FiftyOneCards());
    for (const char* bad : {"10.1,0,0,0", "0,-10.5,0,0", "0,0,0.05,0", "0,0,0", "0,0,0,0,0",
                            "a,0,0,0", "0,0,nan,0", "0,0,0,inf", "+-1,0,0,0", ""}) {
        const ToolRun run =
            Run({"--offset", bad, "--pdf", (m_dir / "x.pdf").string(), list.string()});
        EXPECT_EQ(run.exitCode, 2) << bad;
        EXPECT_NE(run.err.find(std::string("--offset: ") + bad), std::string::npos) << run.err;
    }
    EXPECT_EQ(
        Run({"--flip", "sideways", "--pdf", (m_dir / "x.pdf").string(), list.string()}).exitCode,
        2);
    EXPECT_EQ(Run({"--calibration-sheet", "--png", (m_dir / "x.png").string()}).exitCode, 2);
    EXPECT_EQ(
        Run({"--calibration-sheet", "--pdf", (m_dir / "x.pdf").string(), list.string()}).exitCode,
        2);
    // The limits themselves are taken.
    EXPECT_EQ(
        Run({"--offset", "-10,10.0,+0.1,-0.1", "--pdf", (m_dir / "y.pdf").string(), list.string()})
            .exitCode,
        0);
}
