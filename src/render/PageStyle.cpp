// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/PageStyle.h"

#include "render/LayoutCatalog.h"
#include "render/SheetPages.h"
#include "settings/AppSettings.h"

#include <QString>

namespace saegimteul {

// Turns the stored settings into the PageStyle that page drawing reads. StyleFromSettings gathers
// the fields and sends the content, flip edge and layout name through the converters here, which
// answer a value they do not know with a fallback instead of failing. The assembled style then
// passes through SheetStyle before it is returned.
PrintContent ContentFromSetting(uint32_t toPrint)
{
    switch (toPrint) {
    case uint32_t(PrintContent::HanjaOnly):
    case uint32_t(PrintContent::HangulOnly):
    case uint32_t(PrintContent::HanjaAndHangul):
    case uint32_t(PrintContent::TwoSided):
        return PrintContent(toPrint);
    default:
        return PrintContent::NoText;
    }
}

FlipEdge FlipEdgeFromSetting(uint32_t flipEdge)
{
    return flipEdge == uint32_t(FlipEdge::Short) ? FlipEdge::Short : FlipEdge::Long;
}

const CardLayout& LayoutFromSetting(std::u16string_view name)
{
    if (name.empty())
        return DefaultLayout();
    const CardLayout* layout = CLayoutCatalog::Shared().Find(
        QString::fromUtf16(name.data(), qsizetype(name.size())).toStdString());
    return layout ? *layout : DefaultLayout();
}

PageStyle StyleFromSettings(const AppSettings& settings)
{
    // The braces fill PageStyle by position, so the values must keep the order of its fields: two
    // neighbouring flags swapped would still compile.
    return SheetStyle(PageStyle{
        ContentFromSetting(settings.toPrint), settings.fontName, settings.thickLines != 0,
        settings.fitReadings != 0, FlipEdgeFromSetting(settings.flipEdge), settings.strokeInfo != 0,
        LayoutFromSetting(settings.layout), SheetKindFromSetting(settings.sheetKind),
        settings.noWriting != 0, settings.noAnswers != 0});
}

} // namespace saegimteul
