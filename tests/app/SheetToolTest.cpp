// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's writing practice sheets and quizzes, read back from the PDF files and images it
// writes.

#include "render/PracticeSheet.h"
#include "render/QuizSheet.h"
#include "render/SheetMarks.h"
#include "support/ToolRun.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <sstream>

using namespace saegimteul;

namespace {

using SheetToolTest = ToolTest;

// 4 pixels per millimetre.
constexpr double kPixelsPerMm = 4;
const std::string kDpi = "101.6";

struct Item
{
    std::string hanja;
    std::string reading;
};

// Twelve items, no reading part of another or of the sheets' own words.
const std::vector<Item> kItems = {
    {"天", "하늘 천"}, {"地", "땅 지"}, {"玄", "검을 현"}, {"黃", "누를 황"},
    {"宇", "집 우"},   {"宙", "집 주"}, {"洪", "넓을 홍"}, {"荒", "거칠 황"},
    {"日", "해 일"},   {"月", "달 월"}, {"盈", "찰 영"},   {"昃", "기울 측"},
};

std::string ListBytes()
{
    std::string list = "[data]\n";
    for (const Item& item : kItems)
        list += item.hanja + " " + item.reading + "\n";
    return list;
}

bool HavePoppler()
{
    return !Output("command -v pdfinfo pdftotext pdftoppm").empty();
}

std::string WithoutSpaces(std::string text)
{
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f' || c == '\t'; });
    return text;
}

// The text of page `page` (from 1), white space left out: pdftotext breaks lines and spaces
// as it sees the glyphs lie.
std::string PageText(const fs::path& pdf, int page)
{
    const std::string n = std::to_string(page);
    return WithoutSpaces(
        Output("pdftotext -f " + n + " -l " + n + " -layout '" + pdf.string() + "' -"));
}

int Count(const std::string& text, const std::string& piece)
{
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

struct PdfPages
{
    int pages = 0;
    double width = 0;
    double height = 0;
};

PdfPages InfoOf(const fs::path& pdf)
{
    PdfPages info;
    const std::string text = Output("pdfinfo '" + pdf.string() + "'");
    if (const size_t at = text.find("Pages:"); at != std::string::npos)
        std::sscanf(text.c_str() + at, "Pages: %d", &info.pages);
    if (const size_t at = text.find("Page size:"); at != std::string::npos)
        std::sscanf(text.c_str() + at, "Page size: %lf x %lf", &info.width, &info.height);
    return info;
}

QImage Raster(const fs::path& pdf, int page, const fs::path& stem)
{
    const std::string n = std::to_string(page);
    Output("pdftoppm -gray -singlefile -f " + n + " -l " + n + " -r " + kDpi + " '" + pdf.string() +
           "' '" + stem.string() + "'");
    return QImage(QString::fromStdString(stem.string() + ".pgm"));
}

// The darkest grey (0 black, 255 white) within `mm`, a millimetre in from each side so that
// the cell's outline is left out.
int Darkest(const QImage& page, double leftMm, double topMm, double sizeMm)
{
    int darkest = 255;
    for (int y = int((topMm + 1) * kPixelsPerMm); y < int((topMm + sizeMm - 1) * kPixelsPerMm);
         ++y) {
        for (int x = int((leftMm + 1) * kPixelsPerMm);
             x < int((leftMm + sizeMm - 1) * kPixelsPerMm); ++x) {
            if (x < page.width() && y < page.height())
                darkest = std::min(darkest, qGray(page.pixel(x, y)));
        }
    }
    return darkest;
}

// The share of black of the darkest pixel of a cell.
double Ink(const QImage& page, int32_t row, int32_t cell)
{
    return (255 - Darkest(page, kSheetMarginMm + cell * kPracticeCellMm,
                          kPracticeTopMm + row * kPracticePitchMm, kPracticeCellMm)) /
           255.0;
}

// The items in the order --list lists them.
std::vector<Item> InPrintOrder(const std::string& listed)
{
    std::vector<Item> order;
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("pages"))
            break;
        const size_t tab = line.find('\t');
        const size_t second = line.find('\t', tab + 1);
        order.push_back({line.substr(tab + 1, second - tab - 1), line.substr(second + 1)});
    }
    return order;
}

// Whether `reading` is in `text` followed by a stroke count, "12획".
bool StrokesFollow(const std::string& text, const std::string& reading)
{
    const size_t at = text.find(reading);
    if (at == std::string::npos)
        return false;
    size_t digits = at + reading.size();
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    return digits > at + reading.size() && text.compare(digits, 3, "획") == 0;
}

struct PracticeRow
{
    const char* name;
    const char* job;
    bool text; // the vector PDF holds its texts as text
};

void PrintTo(const PracticeRow& row, std::ostream* out)
{
    *out << row.name;
}

class PracticeOutputs : public SheetToolTest, public testing::WithParamInterface<PracticeRow>
{
};

// Twelve items make two A4 portrait pages, ten rows and two, in the shuffled order. Each row's
// model is black, its three copies grey between 10 % and 40 % black and the rest of the row
// without a Hanja; as text, each Hanja is on its page four times, the model and its copies, the
// rows in print order, each reading under its model with the Hanja's stroke count. Two-sided
// content prints no backs.
TEST_P(PracticeOutputs, HoldsEveryHanjaAsAModelAndThreeGreyCopies)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
    const std::string list = List("practice.txt", ListBytes()).string();
    const ToolRun listed = Run({"--list", "--shuffle", "7", list});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const std::vector<Item> order = InPrintOrder(listed.out);
    ASSERT_EQ(order.size(), kItems.size());
    const fs::path pdf = m_dir / "practice.pdf";
    const ToolRun run = Run({GetParam().job, pdf.string(), "--sheet", "practice", "--content",
                             "duplex", "--shuffle", "7", list});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const PdfPages info = InfoOf(pdf);
    EXPECT_EQ(info.pages, 2);
    EXPECT_NEAR(info.width, 595, 0.5);
    EXPECT_NEAR(info.height, 842, 0.5);

    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const QImage raster = Raster(pdf, page, m_dir / ("page" + std::to_string(page)));
        ASSERT_FALSE(raster.isNull());
        const std::string text = PageText(pdf, page);
        size_t previous = 0;
        for (int32_t row = 0; row < kPracticeRowsPerPage; ++row) {
            SCOPED_TRACE("row " + std::to_string(row));
            const size_t item = size_t((page - 1) * kPracticeRowsPerPage + row);
            if (item >= order.size()) {
                EXPECT_EQ(Ink(raster, row, 0), 0.0) << "a row without an item is blank";
                continue;
            }
            EXPECT_GT(Ink(raster, row, 0), 0.9) << "the model is black";
            for (int32_t cell = 1; cell <= kPracticeTraces; ++cell) {
                EXPECT_GE(Ink(raster, row, cell), 0.10) << cell;
                EXPECT_LE(Ink(raster, row, cell), 0.40) << cell;
            }
            EXPECT_LE(Ink(raster, row, kPracticeTraces + 1), (255 - kGuideGrey) / 255.0 + 0.02)
                << "only guides";
            if (GetParam().text) {
                EXPECT_EQ(Count(text, order[item].hanja), 1 + kPracticeTraces) << text;
                const size_t at = text.find(order[item].hanja);
                EXPECT_TRUE(at != std::string::npos && at >= previous) << text;
                previous = at;
                EXPECT_TRUE(StrokesFollow(text, WithoutSpaces(order[item].reading) + "·"))
                    << order[item].reading << " in " << text;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pdf, PracticeOutputs,
                         testing::Values(PracticeRow{"vector", "--pdf", true},
                                         PracticeRow{"raster", "--pdf-raster", false}),
                         [](const testing::TestParamInfo<PracticeRow>& row) {
                             return std::string(row.param.name);
                         });

// Whether each piece is in `text` once, one after another.
void ExpectOnceInOrder(const std::string& text, const std::vector<std::string>& pieces)
{
    size_t last = 0;
    for (const std::string& piece : pieces) {
        EXPECT_EQ(Count(text, piece), 1) << piece << " in " << text;
        const size_t at = text.find(piece);
        if (at != std::string::npos) {
            EXPECT_GE(at, last) << piece << " out of order in " << text;
            last = at;
        }
    }
}

struct QuizRow
{
    const char* name;
    std::vector<std::string> options;
    bool writing; // a part 2
    bool answers;
};

void PrintTo(const QuizRow& row, std::ostream* out)
{
    *out << row.name;
}

class QuizOutputs : public SheetToolTest, public testing::WithParamInterface<QuizRow>
{
};

// The question page asks, in the shuffled order, for the reading of each Hanja of part 1 and the
// Hanja of each reading of part 2, each once; the answer page that follows gives every answer in
// the same order. Without answers there is no such page; without writing, part 1 has them all.
TEST_P(QuizOutputs, AsksEveryItemOnceAndAnswersInTheShuffledOrder)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftoppm) is not installed";
    const QuizRow& row = GetParam();
    const std::string list = List("quiz.txt", ListBytes()).string();
    const ToolRun listed = Run({"--list", "--shuffle", "7", list});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const std::vector<Item> order = InPrintOrder(listed.out);
    ASSERT_EQ(order.size(), kItems.size());
    ASSERT_NE(order.front().hanja, kItems.front().hanja) << "the seed shuffles";

    const fs::path pdf = m_dir / "quiz.pdf";
    std::vector<std::string> args = {"--pdf", pdf.string(), "--sheet", "quiz", "--shuffle", "7"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    args.push_back(list);
    const ToolRun run = Run(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const PdfPages info = InfoOf(pdf);
    EXPECT_EQ(info.pages, row.answers ? 2 : 1);
    EXPECT_NEAR(info.width, 595, 0.5);
    EXPECT_NEAR(info.height, 842, 0.5);

    const size_t reading = row.writing ? (order.size() + 1) / 2 : order.size();
    std::vector<std::string> questions, answers;
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string hanja = order[i].hanja, hangul = WithoutSpaces(order[i].reading);
        questions.push_back(i < reading ? hanja : hangul);
        answers.push_back(std::to_string(i + 1) + "." + (i < reading ? hangul : hanja));
    }
    const std::string questionPage = PageText(pdf, 1);
    ExpectOnceInOrder(questionPage, questions);
    EXPECT_EQ(Count(questionPage, WithoutSpaces("한자의 훈음을 쓰시오.")), 1);
    EXPECT_EQ(Count(questionPage, WithoutSpaces("훈음에 맞는 한자를 쓰시오.")),
              row.writing ? 1 : 0);
    EXPECT_EQ(Count(questionPage, "정답"), 0);
    if (!row.answers)
        return;
    const std::string answerPage = PageText(pdf, 2);
    EXPECT_EQ(Count(answerPage, "정답"), 1);
    ExpectOnceInOrder(answerPage, answers);
}

INSTANTIATE_TEST_SUITE_P(Pdf, QuizOutputs,
                         testing::Values(QuizRow{"both_parts", {}, true, true},
                                         QuizRow{"no_answers", {"--no-answers"}, true, false},
                                         QuizRow{"no_writing", {"--no-writing"}, false, true}),
                         [](const testing::TestParamInfo<QuizRow>& row) {
                             return std::string(row.param.name);
                         });

// The page count follows the sheet: the cards' layout, ten practice rows a page, or the quiz's
// question pages and its answers; --pages and --copies count those pages.
TEST_F(SheetToolTest, PagesFollowTheSheet)
{
    std::string many = "[data]\n";
    for (int i = 0; i < 95; ++i)
        many += "國 나라 국\n";
    const std::string list = List("many.txt", many).string();
    const struct
    {
        std::vector<std::string> options;
        std::string pages;
    } rows[] = {
        {{"--sheet", "cards"}, "pages\t2\n"},
        {{"--sheet", "practice"}, "pages\t10\n"},
        // 48 reading questions take 1 + 24 rows and 47 writing ones 1 + 24 more: four pages of
        // 15 rows, then one of answers.
        {{"--sheet", "quiz"}, "pages\t5\n"},
        {{"--sheet", "quiz", "--no-answers"}, "pages\t4\n"},
        {{"--sheet", "quiz", "--no-writing"}, "pages\t5\n"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args = {"--list"};
        args.insert(args.end(), row.options.begin(), row.options.end());
        args.push_back(list);
        const ToolRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.out.ends_with(row.pages)) << row.options.back() << "\n" << run.out;
    }
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    const fs::path pdf = m_dir / "answers.pdf";
    const ToolRun run =
        Run({"--pdf", pdf.string(), "--sheet", "quiz", "--pages", "5", "--copies", "2", list});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(InfoOf(pdf).pages, 2);
    EXPECT_EQ(Count(PageText(pdf, 2), "정답"), 1);
    const ToolRun beyond =
        Run({"--pdf", pdf.string(), "--sheet", "practice", "--pages", "11", list});
    EXPECT_EQ(beyond.exitCode, 2) << beyond.err;
}

// A PNG of a sheet's page is an A4 portrait page at the preview's scale.
TEST_F(SheetToolTest, PngIsAnUprightA4Page)
{
    const std::string list = List("png.txt", ListBytes()).string();
    const fs::path png = m_dir / "page.png";
    const ToolRun run = Run({"--png", png.string(), "--sheet", "quiz", "--page", "2", list});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage page(QString::fromStdString(png.string()));
    EXPECT_EQ(page.width(), int(210 * 2.6));
    EXPECT_EQ(page.height(), int(297 * 2.6));
}

} // namespace
