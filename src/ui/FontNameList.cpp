// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FontNameList.h"

#include "render/GlyphCheck.h"
#include "settings/Names.h"
#include "ui/QtText.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace saegimteul {

namespace {

// Light to Medium: the regular styles, whatever a family calls them ("Book" among them).
bool IsRegularWeight(int weight)
{
    return weight >= QFont::Light && weight <= QFont::Medium;
}

// The families Qt itself adds for the generic names; no font is installed under them.
bool IsQtAlias(const QString& family)
{
    return family == u"Sans Serif" || family == u"Serif" || family == u"Monospace";
}

// A family as the user knows it: Qt tells families that several foundries make apart as
// "C059 [urw]" and "C059 [UKWN]", both "C059".
QString PlainFamily(const QString& family)
{
    const qsizetype bracket = family.lastIndexOf(QStringLiteral(" ["));
    return bracket > 0 && family.endsWith(QLatin1Char(']')) ? family.left(bracket) : family;
}

// The Han writing systems; Qt counts a face with Hangul alone as Korean too, hence the sample.
bool IsHanWritingSystem(QFontDatabase::WritingSystem system)
{
    return system == QFontDatabase::SimplifiedChinese ||
           system == QFontDatabase::TraditionalChinese || system == QFontDatabase::Japanese ||
           system == QFontDatabase::Korean;
}

// A Hanja every face for Hanja has: 漢.
constexpr char32_t kSampleHanja = U'\u6F22';

// What the font database says of `family`, added to what `face` already holds for the same
// plain name under other foundries.
void DescribeFamily(const QString& family, FontFace& face)
{
    const QStringList styles = QFontDatabase::styles(family);
    for (const QString& style : styles) {
        if (QFontDatabase::isScalable(family, style) &&
            IsRegularWeight(QFontDatabase::weight(family, style))) {
            face.hasRegularScalableStyle = true;
            break;
        }
    }
    // Qt marks a font with a symbol character map as Symbol, whatever else it lists beside it:
    // that is a symbol font, refused like one.
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    const bool symbol = systems.contains(QFontDatabase::Symbol);
    face.hasTextWritingSystem =
        face.hasTextWritingSystem ||
        (!symbol && std::any_of(systems.begin(), systems.end(), [](QFontDatabase::WritingSystem s) {
            return s != QFontDatabase::Any;
        }));
    face.drawsHanja =
        face.drawsHanja ||
        (std::any_of(systems.begin(), systems.end(), IsHanWritingSystem) &&
         CGlyphCheck(Text(face.name)).SourceOf(kSampleHanja) == GlyphSource::Face);
}

// The installed families, one face per plain name in the order the database first names them.
std::vector<FontFace> InstalledFaces()
{
    std::vector<FontFace> faces;
    QHash<QString, size_t> byName;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        if (IsQtAlias(family))
            continue;
        const QString name = PlainFamily(family);
        auto it = byName.find(name);
        if (it == byName.end()) {
            it = byName.insert(name, faces.size());
            faces.push_back(FontFace{name.toStdU16String(), false, false});
        }
        DescribeFamily(family, faces[*it]);
    }
    // The program's own two faces, wherever one of the faces that stand in for them is there.
    // Qt keeps the substitutes' names in lower case.
    const QStringList installed = byName.keys();
    for (const char16_t* alias : {kHangulFace, kHanjaFace}) {
        // A real face of that name is offered as it is, once.
        if (installed.contains(Text(alias), Qt::CaseInsensitive))
            continue;
        const QStringList substitutes = QFont::substitutes(Text(alias));
        if (std::any_of(substitutes.begin(), substitutes.end(), [&](const QString& face) {
                return installed.contains(face, Qt::CaseInsensitive);
            }))
            faces.push_back(FontFace{alias, true, true, true});
    }
    return faces;
}

} // namespace

FontNameList& GetFontNameList()
{
    static FontNameList list;
    return list;
}

void BuildFontNameList(FontNameList& list)
{
    FontNameList others;
    list.names.clear();
    for (const FontFace& face : InstalledFaces()) {
        CollectFontFace(face, face.drawsHanja ? list : others);
    }
    SortFontNames(list.names);
    SortFontNames(others.names);
    list.hanjaFaces = list.names.size();
    list.names.insert(list.names.end(), others.names.begin(), others.names.end());
}

void CollectFontFace(const FontFace& face, FontNameList& list)
{
    if (!face.hasRegularScalableStyle || !face.hasTextWritingSystem) {
        return;
    }
    if (face.name.starts_with(u'@')) {
        return;
    }
    // A name repeating the one before is left out; the first is held against the empty name.
    const bool repeat = list.names.empty() ? face.name.empty() : face.name == list.names.back();
    if (repeat) {
        return;
    }
    list.names.push_back(face.name);
}

void SortFontNames(std::vector<std::u16string>& names)
{
    // std::u16string compares char16_t values as unsigned code units, a prefix first.
    for (size_t p = 0; p < names.size(); ++p) {
        for (size_t q = p + 1; q < names.size(); ++q) {
            if (names[p] > names[q]) {
                std::swap(names[p], names[q]);
            }
        }
    }
}

} // namespace saegimteul
