#include "PageRenderer.h"

#include "BoxText.h"
#include "Fonts.h"
#include "PageCanvas.h"
#include "WordList.h"

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QString>
#include <algorithm>
#include <initializer_list>
#include <limits>

namespace {

// The page in millimetres: row lines b and column edges e with their loop bounds, the boxes
// around them, the header rectangle and the three em heights.
constexpr int32_t kFirstRowLine = 49, kRowStep = 31, kRowLineEnd = 204;
constexpr int32_t kFirstColumnEdge = 43, kColumnStep = 26, kColumnEdgeEnd = 303;
constexpr int32_t kUpperBoxHeight = 22, kLowerBoxHeight = 8, kBoxWidth = 25;
constexpr double kHeaderLeft = 18.0, kHeaderTop = 20.0, kHeaderRight = 297.0, kHeaderBottom = 210.0;
constexpr double kHanjaEm = 12.0, kHangulEm = 4.0, kHeaderEm = 2.0;

int32_t Px(int32_t mm, double s)
{
    return int32_t(double(mm) * s);
}

// A box given by its left, top, right and bottom pixel, right and bottom exclusive.
QRect Box(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

QFont PageFont(const QString& face, int32_t emHeight)
{
    QFont font(face);
    font.setPixelSize(std::max(emHeight, 1)); // a page drawn smaller than 1 px a letter
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    // Glyphs on whole pixels. Qt loads a glyph placed at a fraction of a pixel with FreeType's
    // offset set to that fraction and leaves it set, and the outlines of the large glyphs, taken
    // next from the same font file, then moved by it: a page came out differently the first time.
    font.setHintingPreference(QFont::PreferFullHinting);
    // Grey antialiasing, never coloured subpixel fringes: the page goes to printers too.
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Draws the texts: the small ones through one painter, then the large ones.
void DrawTexts(CPageCanvas& canvas, std::initializer_list<const CBoxText*> texts)
{
    QRegion area;
    for (const CBoxText* text : texts) {
        if (!text->IsEmpty() && text->NeedsPainter())
            area += text->PaintArea();
    }
    if (!area.isEmpty()) {
        if (QPainter* painter = canvas.LockDC(area)) {
            for (const CBoxText* text : texts) {
                if (text->NeedsPainter())
                    text->Paint(*painter);
            }
        }
        canvas.UnlockDC();
    }
    for (const CBoxText* text : texts) {
        if (!text->IsEmpty() && !text->NeedsPainter())
            text->Fill(canvas);
    }
}

} // namespace

bool DrawCell(const CWordList& list, const PageStyle& style, CPageCanvas& canvas,
              const QRect& upperBox, const QRect& lowerBox, int32_t q, const QFont& hanjaFont,
              const QFont& hangulFont)
{
    const WordEntry* card = list.CardAt(q);
    if (!card)
        return false;
    const bool hanja = style.toPrint == 0 || style.toPrint == 2;
    const bool hangul = style.toPrint == 1 || style.toPrint == 2;
    const QString none;
    const CBoxText upper(hanjaFont, upperBox, Qt::AlignCenter,
                         hanja ? ToQString(card->hanja) : none);
    const CBoxText lower(hangulFont, lowerBox, Qt::AlignCenter,
                         hangul ? ToQString(card->hangul) : none);
    DrawTexts(canvas, {&upper, &lower});
    return int64_t(q) < int64_t(list.Words().size()) - 1;
}

void RenderPage(const CWordList& list, const PageStyle& style, double s, CPageCanvas& canvas,
                int32_t p)
{
    if (!(s > 0.0) || kHeaderRight * s >= double(std::numeric_limits<int32_t>::max()))
        return;

    // Layout positions past the int32 range hold no card (and a negative page none either).
    const bool hasCards = p >= 0 && p <= (std::numeric_limits<int32_t>::max() - 49) / 50;
    int32_t q = hasCards ? CWordList::kCardsPerPage * p : 0;

    const QString hanjaFace =
        style.fontName.empty() ? QString::fromUtf16(kHanjaFace) : ToQString(style.fontName);
    const QString hangulFace = QString::fromUtf16(kHangulFace);
    const QFont hanjaFont = PageFont(hanjaFace, int32_t(s * kHanjaEm));
    const QFont hangulFont = PageFont(hangulFace, int32_t(s * kHangulEm));

    for (int32_t b = kFirstRowLine; b < kRowLineEnd; b += kRowStep) {
        const int32_t t0 = Px(b - kUpperBoxHeight, s);
        const int32_t t1 = Px(b, s);
        const int32_t t2 = Px(b + kLowerBoxHeight, s);
        for (int32_t e = kFirstColumnEdge; e < kColumnEdgeEnd; e += kColumnStep) {
            const int32_t left = Px(e - kBoxWidth, s);
            const int32_t right = Px(e, s);
            canvas.DrawHLine(left, t0, right);
            canvas.DrawHLine(left, t1, right);
            canvas.DrawVLine(left, t0, t1);
            canvas.DrawVLine(right, t0, t1);
            canvas.DrawHLine(left, t1, right);
            canvas.DrawHLine(left, t2, right);
            canvas.DrawVLine(left, t1, t2);
            canvas.DrawVLine(right, t1, t2);
            if (hasCards)
                DrawCell(list, style, canvas, Box(left, t0, right, t1), Box(left, t1, right, t2),
                         q++, hanjaFont, hangulFont);
        }
    }

    const QFont headerFont = PageFont(hangulFace, int32_t(s * kHeaderEm));
    const QRect headerBox = Box(int32_t(s * kHeaderLeft), int32_t(s * kHeaderTop),
                                int32_t(s * kHeaderRight), int32_t(s * kHeaderBottom));
    const QString header = QStringLiteral("새김틀 - ") + ToQString(list.FileTitle()) +
                           QStringLiteral(", 페이지: ") + QString::number(int64_t(p) + 1) +
                           QLatin1Char('/') + QString::number(list.PageCount());
    const CBoxText text(headerFont, headerBox, Qt::AlignLeft | Qt::AlignTop, header);
    DrawTexts(canvas, {&text});
}
