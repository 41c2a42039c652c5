#include "Fonts.h"

#include "Names.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <algorithm>

void RegisterFontSubstitutions()
{
    QFont::insertSubstitutions(QString::fromUtf16(kHangulFace),
                               {QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR"),
                                QStringLiteral("UnDotum")});
    QFont::insertSubstitutions(
        QString::fromUtf16(kHanjaFace),
        {QStringLiteral("UnGungseo"), QStringLiteral("NanumMyeongjo"), QStringLiteral("UnBatang")});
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
