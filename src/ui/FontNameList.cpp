#include "FontNameList.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

bool IsRegularWeight(int weight)
{
    return weight == QFont::Light || weight == QFont::Normal || weight == QFont::Medium;
}

FontFace DescribeFamily(const QString& family)
{
    FontFace face;
    face.name = family.toStdU16String();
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
        !symbol && std::any_of(systems.begin(), systems.end(), [](QFontDatabase::WritingSystem s) {
            return s != QFontDatabase::Any;
        });
    return face;
}

} // namespace

FontNameList& GetFontNameList()
{
    static FontNameList list;
    return list;
}

void BuildFontNameList(FontNameList& list)
{
    list.names.clear();
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families) {
        CollectFontFace(DescribeFamily(family), list);
    }
    SortFontNames(list.names);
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
