// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>

namespace saegimteul {

class CPageSurface;
class CWordList;
struct PageStyle;

// The sheets' margins on their A4 page, and the head every sheet page starts with: the list's
// title and the page's number, then the line the pupil fills in.
inline constexpr double kSheetMarginMm = 15;
inline constexpr double kSheetWidthMm = 210 - 2 * kSheetMarginMm;
inline constexpr double kSheetTitleTopMm = 10;
inline constexpr double kSheetTitleEmMm = 6;
inline constexpr double kSheetNameTopMm = 20;
inline constexpr double kSheetNameEmMm = 4.5;
inline constexpr double kSheetLineMm = 0.2; // every black line
// Grey about 20 % black, to trace over; the guides lighter still.
inline constexpr uint8_t kTraceGrey = 204;
inline constexpr uint8_t kGuideGrey = 216;

// Draws a sheet's marks given in the page's millimetres at `pixelsPerMm`: the Hanja in the
// style's Hanja face (its fallbacks as on the cards), every other text in the reading face.
class CSheetMarks
{
public:
    CSheetMarks(const PageStyle& style, double pixelsPerMm, CPageSurface& surface);

    // The sheet's head: the title and "page/total" on one line, the name line under them.
    void Head(const CWordList& list, int32_t page);
    // One line of `text` `em` mm high in `box`: centred, or from its top-left corner.
    void Reading(const QRectF& box, double em, const QString& text, bool centred = false);
    // A Hanja `em` mm high centred in `box`, in black or in `grey`.
    void Hanja(const QRectF& box, double em, const QString& text,
               std::optional<uint8_t> grey = std::nullopt);
    // A black line kSheetLineMm wide from (x1, y1) to (x2, y2) mm, level or upright.
    void Line(double x1, double y1, double x2, double y2);
    // A black outline just inside `box`.
    void Frame(const QRectF& box);
    // Dashed grey lines through `cell`'s middle, one level and one upright (a 田 grid).
    void CrossGuides(const QRectF& cell);

private:
    QRectF Pixels(const QRectF& mm) const;

    double m_pixelsPerMm;
    CPageSurface& m_surface;
    QString m_hanjaFace;
};

// QString of a UTF-16 view, for the sheets' texts.
QString SheetText(std::u16string_view text);

} // namespace saegimteul
