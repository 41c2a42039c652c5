// SPDX-License-Identifier: GPL-3.0-or-later
// Every Hanja that an installed face has comes out right: a character the chosen face lacks is
// drawn from the nearest installed face of its kind, small and large alike, and the glyph check
// tells which characters a face draws itself, which another face draws, and which none can.

#include "render/GlyphCheck.h"

#include "render/Fonts.h"
#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "render/PageRenderer.h"
#include "support/RenderOutput.h"
#include "wordlist/WordList.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace saegimteul;

namespace {

constexpr char32_t kZe = U'昃';       // in Noto CJK, in no Nanum or Un face
constexpr char32_t kZhang = U'丈';    // in every Korean face
constexpr char32_t kMo = U'丂';       // in Noto CJK only
constexpr char32_t kPrivate = 0xE000; // in no face
constexpr char32_t kPrivate2 = 0xE001;

std::string Utf8(char32_t c)
{
    return QString::fromUcs4(&c, 1).toStdString();
}

bool NotoInstalled()
{
    const QStringList families = QFontDatabase::families();
    return families.contains(QStringLiteral("Noto Serif CJK KR")) &&
           families.contains(QStringLiteral("Noto Sans CJK KR")) &&
           families.contains(QStringLiteral("UnGungseo"));
}

// The family that draws `c` in a page font of `face`.
QString DrawnIn(const QString& face, char32_t c)
{
    QTextLayout layout(QString::fromUcs4(&c, 1), PageFont(face, 40));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 ? runs[0].rawFont().familyName() : QString();
}

class Glyphs : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!NotoInstalled())
            GTEST_SKIP() << "fonts-noto-cjk and fonts-unfonts-core are not installed";
    }

    // A list of one card per line of `lines` in its section "data".
    const CWordList& Load(const std::vector<std::string>& lines)
    {
        const std::string path = m_folder.filePath(QStringLiteral("list.txt")).toStdString();
        {
            std::ofstream out(path, std::ios::binary);
            out << "[data]\n";
            for (const std::string& line : lines)
                out << line << "\n";
        }
        EXPECT_EQ(m_list.LoadWordList(path, 0), LoadResult::Ok);
        return m_list;
    }

    QTemporaryDir m_folder;
    CWordList m_list;
};

TEST_F(Glyphs, KindsOfTheInstalledFaces)
{
    const struct
    {
        const char16_t* face;
        FaceKind kind;
    } rows[] = {{u"궁서", FaceKind::Serif},
                {u"맑은 고딕", FaceKind::Sans},
                {u"UnGungseo", FaceKind::Serif},
                {u"UnBatang", FaceKind::Serif},
                {u"NanumMyeongjo", FaceKind::Serif},
                {u"Noto Serif CJK KR", FaceKind::Serif},
                {u"NanumGothic", FaceKind::Sans},
                {u"UnDotum", FaceKind::Sans},
                {u"Noto Sans CJK KR", FaceKind::Sans},
                {u"No Such Face 7f3a", FaceKind::Sans}};
    for (const auto& row : rows)
        EXPECT_EQ(KindOfFace(QString::fromUtf16(row.face)), row.kind)
            << QString::fromUtf16(row.face).toStdString();
}

// UnGungseo, behind "궁서", lacks 昃: a serif face draws it, as for any other serif face; a sans
// face's comes from a sans face.
TEST_F(Glyphs, AMissingCharacterComesFromTheNearestFaceOfTheSameKind)
{
    EXPECT_EQ(DrawnIn(QStringLiteral("궁서"), kZhang), QStringLiteral("UnGungseo"));
    EXPECT_EQ(DrawnIn(QStringLiteral("궁서"), kZe), QStringLiteral("Noto Serif CJK KR"));
    EXPECT_EQ(DrawnIn(QStringLiteral("NanumMyeongjo"), kZe), QStringLiteral("Noto Serif CJK KR"));
    EXPECT_EQ(DrawnIn(QStringLiteral("NanumGothic"), kZe), QStringLiteral("Noto Sans CJK KR"));
    EXPECT_EQ(DrawnIn(QStringLiteral("맑은 고딕"), U'천'), QStringLiteral("Noto Sans CJK KR"));
}

// The Hanja box of each card drawn alone into the same box: 昃 inks a glyph of its own, and a
// character no face has shows the same missing-glyph box as any other such character. At the
// preview's scale the painter draws it, at 600 dpi the outline filler.
TEST_F(Glyphs, EveryCharacterAFaceHasIsDrawnTheRestShowTheMissingGlyph)
{
    const CWordList& list =
        Load({Utf8(kZe) + " 기울 측", Utf8(kPrivate) + " 가", Utf8(kPrivate2) + " 나"});
    const PageStyle style{PrintContent::HanjaOnly, u"궁서"};
    for (const double s : {kPreviewScale, 600 / 25.4}) {
        SCOPED_TRACE(s);
        const QRect upper(0, 0, PagePixels(kBoxWidthMm, s), PagePixels(kUpperBoxHeightMm, s));
        const QRect lower(0, upper.bottom() + 1, upper.width(), PagePixels(kLowerBoxHeightMm, s));
        const QFont hanja = PageFont(HanjaFace(style), int32_t(s * kHanjaEmMm));
        const QFont hangul = PageFont(QStringLiteral("맑은 고딕"), int32_t(s * kHangulEmMm));
        std::vector<std::vector<uint8_t>> drawn;
        for (int32_t q = 0; q < 3; ++q) {
            CPageCanvas canvas;
            ASSERT_TRUE(canvas.Create(upper.width(), upper.height() + lower.height(), 32) ==
                            CanvasError::None &&
                        canvas.Clear());
            DrawCell(list, style, canvas, upper, lower, q, hanja, hangul);
            drawn.emplace_back(canvas.Bits(),
                               canvas.Bits() + size_t(canvas.Stride()) * size_t(canvas.Height()));
        }
        const size_t inked = size_t(
            std::count_if(drawn[0].begin(), drawn[0].end(), [](uint8_t b) { return b < 0x80; }));
        EXPECT_GT(inked, size_t(upper.width()));
        EXPECT_NE(drawn[0], drawn[1]);
        EXPECT_EQ(drawn[1], drawn[2]);
        // The missing-glyph box is drawn, not nothing.
        EXPECT_TRUE(
            std::any_of(drawn[1].begin(), drawn[1].end(), [](uint8_t b) { return b < 0x80; }));
    }
}

TEST_F(Glyphs, TheCheckTellsWhoDrawsACharacter)
{
    CGlyphCheck gungsuh(QStringLiteral("궁서"));
    EXPECT_EQ(gungsuh.SourceOf(kZhang), GlyphSource::Face);
    EXPECT_EQ(gungsuh.SourceOf(kZe), GlyphSource::Fallback);
    EXPECT_EQ(gungsuh.SourceOf(kPrivate), GlyphSource::Missing);
    EXPECT_EQ(gungsuh.SourceOf(kZe), GlyphSource::Fallback); // asked again, from what it knows
    CGlyphCheck noto(QStringLiteral("Noto Serif CJK KR"));
    EXPECT_EQ(noto.SourceOf(kZe), GlyphSource::Face);
    // A face that is not installed draws nothing itself, whatever Qt takes in its place.
    CGlyphCheck gone(QStringLiteral("No Such Face 7f3a"));
    EXPECT_EQ(gone.SourceOf(kZhang), GlyphSource::Fallback);
    EXPECT_EQ(gone.SourceOf(kPrivate), GlyphSource::Missing);
}

// Each character once, in the order of the first card that holds it, with that card's line in
// the file (the header, blank lines, comments and singles counted); the readings count for the
// characters no face has, not for the Hanja's own face.
TEST_F(Glyphs, TheListReportNamesEachCharacterOnceInFileOrder)
{
    const CWordList& list =
        Load({"丈 어른 장", Utf8(kMo) + " 공교할 교", "", "; " + Utf8(kPrivate2),
              Utf8(kZe) + " 기울 측", Utf8(kMo) + " 또", "地", "天 하늘" + Utf8(kPrivate),
              Utf8(kPrivate) + " 가" + Utf8(kPrivate), Utf8(kPrivate2) + " 나"});
    const GlyphReport report = CheckGlyphs(list, PageStyle{PrintContent::HanjaOnly, u""});
    EXPECT_EQ(report.fallbackHanja, (std::vector<char32_t>{kMo, kZe}));
    EXPECT_EQ(report.missing, (std::vector<char32_t>{kPrivate, kPrivate2}));
    EXPECT_EQ(report.missingLines, (std::vector<uint32_t>{9, 11}));
    EXPECT_EQ(CheckGlyphs(list, PageStyle{PrintContent::HanjaOnly, u"Noto Serif CJK KR"}),
              (GlyphReport{{}, {kPrivate, kPrivate2}, {9, 11}}));
}

} // namespace
