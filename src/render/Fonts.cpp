// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Fonts.h"

#include "render/PageStyle.h"
#include "settings/Names.h"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <mutex>
#include <optional>

namespace saegimteul {

namespace {

// The Korean faces of each kind in the order they stand in for one another, nearest first.
QStringList KoreanFaces(FaceKind kind)
{
    if (kind == FaceKind::Sans) {
        return {QStringLiteral("Noto Sans CJK KR"), QStringLiteral("NanumGothic"),
                QStringLiteral("UnDotum")};
    }
    return {QStringLiteral("UnGungseo"), QStringLiteral("Noto Serif CJK KR"),
            QStringLiteral("NanumMyeongjo"), QStringLiteral("UnBatang")};
}

// What the words of a family's name say of its kind, when they say anything.
std::optional<FaceKind> KindByName(const QString& face)
{
    const QString name = face.toLower().remove(QLatin1Char(' '));
    // The sans words first: "Sans Serif" and "Noto Sans" say sans before anything else does.
    static const struct
    {
        const char16_t* word;
        FaceKind kind;
    } kWords[] = {
        {u"sans", FaceKind::Sans},    {u"gothic", FaceKind::Sans},   {u"dotum", FaceKind::Sans},
        {u"gulim", FaceKind::Sans},   {u"고딕", FaceKind::Sans},     {u"돋움", FaceKind::Sans},
        {u"굴림", FaceKind::Sans},    {u"serif", FaceKind::Serif},   {u"myeongjo", FaceKind::Serif},
        {u"batang", FaceKind::Serif}, {u"gungseo", FaceKind::Serif}, {u"gungsuh", FaceKind::Serif},
        {u"pilgi", FaceKind::Serif},  {u"mincho", FaceKind::Serif},  {u"ming", FaceKind::Serif},
        {u"song", FaceKind::Serif},   {u"kai", FaceKind::Serif},     {u"명조", FaceKind::Serif},
        {u"바탕", FaceKind::Serif},   {u"궁서", FaceKind::Serif},    {u"필기", FaceKind::Serif},
    };
    for (const auto& [word, kind] : kWords) {
        if (name.contains(QString::fromUtf16(word)))
            return kind;
    }
    return std::nullopt;
}

// What the face's OS/2 table says: PANOSE family kind 2 (Latin text) with a serif style of 2 to
// 10, or kind 3 (script, as brush faces call themselves), is a serif face; 11 to 13 are sans.
std::optional<FaceKind> KindByPanose(const QString& face)
{
    const QByteArray os2 = QRawFont::fromFont(QFont(face)).fontTable("OS/2");
    constexpr qsizetype kPanose = 32;
    if (os2.size() < kPanose + 2)
        return std::nullopt;
    const auto family = uint8_t(os2[kPanose]);
    const auto serif = uint8_t(os2[kPanose + 1]);
    if (family == 3 || (family == 2 && serif >= 2 && serif <= 10))
        return FaceKind::Serif;
    if (family == 2 && serif >= 11 && serif <= 13)
        return FaceKind::Sans;
    return std::nullopt;
}

// What `work` says of `face`, worked out once per process (a font database query or a font
// file read) and remembered; safe from any thread.
template<typename T, typename Work>
T Remembered(const QString& face, Work work)
{
    static std::mutex mutex;
    static QHash<QString, T> known;
    const std::lock_guard lock(mutex);
    if (const auto it = known.constFind(face); it != known.constEnd())
        return *it;
    const T answer = work();
    known.insert(face, answer);
    return answer;
}

} // namespace

void RegisterFontSubstitutions()
{
    QFont::insertSubstitutions(QString::fromUtf16(kHangulFace), KoreanFaces(FaceKind::Sans));
    QFont::insertSubstitutions(QString::fromUtf16(kHanjaFace), KoreanFaces(FaceKind::Serif));
}

FaceKind KindOfFace(const QString& face)
{
    if (face == QString::fromUtf16(kHangulFace))
        return FaceKind::Sans;
    if (face == QString::fromUtf16(kHanjaFace))
        return FaceKind::Serif;
    // The font file is opened only once a face's name has said nothing.
    return Remembered<FaceKind>(face, [&] {
        std::optional<FaceKind> kind = KindByName(face);
        if (!kind)
            kind = KindByPanose(face);
        return kind.value_or(FaceKind::Sans);
    });
}

bool IsInstalled(const QString& family)
{
    return Remembered<bool>(
        family, [&] { return QFontDatabase::families().contains(family, Qt::CaseInsensitive); });
}

bool IsProgramFace(const QString& face)
{
    return face == QString::fromUtf16(kHangulFace) || face == QString::fromUtf16(kHanjaFace);
}

std::optional<QString> FaceInstead(const QString& face)
{
    if (IsInstalled(face))
        return std::nullopt;
    // The family Qt matches for the page's font, at a size where none is left out.
    const QString used = QFontInfo(PageFont(face, 100)).family();
    if (IsProgramFace(face) && KoreanFaces(KindOfFace(face)).contains(used, Qt::CaseInsensitive))
        return std::nullopt;
    return used;
}

QString HanjaFace(const PageStyle& style)
{
    return style.fontName.empty()
               ? QString::fromUtf16(kHanjaFace)
               : QString::fromUtf16(style.fontName.data(), qsizetype(style.fontName.size()));
}

QFont PageFont(const QString& face, int32_t emHeight)
{
    // A program face stands for the Korean faces of its kind, first found first; any other face
    // is followed by them, so that Qt looks for a missing character there before anywhere else.
    // (Qt would move on from a face that is not installed to the next one all the same.)
    // (Where a real face of that name is installed, as on a Korean Windows' fonts, it is used.)
    QStringList families =
        IsProgramFace(face) && !IsInstalled(face) ? QStringList() : QStringList{face};
    for (const QString& fallback : KoreanFaces(KindOfFace(face))) {
        if (!families.contains(fallback, Qt::CaseInsensitive))
            families.append(fallback);
    }
    QFont font;
    font.setFamilies(families);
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

} // namespace saegimteul
