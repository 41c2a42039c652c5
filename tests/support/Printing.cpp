// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Printing.h"

#include "render/PageLayout.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

namespace saegimteul {

namespace {

// Runs command-line tools as child processes, turns their text or raster output into Qt values,
// and measures ink in images at positions derived from the sheet's scale. The tool calls go
// through RunTool, so a failed tool ends as an empty optional, list or image, not as an exception.
// SheetLayout maps millimetres to sheet pixels; CheckFirstBox and CheckHeader measure those places
// through InkShare and InkBounds and return the first fault as text. These read one byte a pixel,
// so a raster must be 8-bit grey, as RasterisePage returns it; a value below kDark counts as ink.
constexpr int kDark = 128;

} // namespace

std::optional<QString> RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false for a program that could not start, and after 120 s for one
    // still running, which the QProcess destructor then kills.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(u' ')),
                 process.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool WriteWordList(const QString& path, int cards)
{
    // The opening of the Thousand Character Classic, one card a character.
    static const QString hanja = QStringLiteral(
        "天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏閏餘成歲律呂調陽雲騰致雨露結爲霜金生麗水"
        "玉出崑岡劍號巨闕珠稱夜光果珍李柰菜重芥薑海鹹河淡鱗潛羽翔龍師火帝鳥官人皇");
    // Each character here is a single UTF-16 unit, so hanja[i] is a whole character and size() is
    // the largest possible card count.
    if (cards > hanja.size()) {
        return false;
    }
    QString text = QStringLiteral("[data]\n");
    for (int i = 0; i < cards; ++i) {
        text += hanja[i] + QStringLiteral(" 글자\n");
    }
    QFile file(path);
    // The "[data]" line is always there, so a list of 0 cards still writes bytes and counts as
    // written.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
}

namespace {

// The value of the field `name` of what pdfinfo reports; nothing when it cannot read the file or
// reports no such field.
std::optional<QString> PdfInfo(const QString& pdf, const QString& name)
{
    const std::optional<QString> info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    // MultilineOption lets ^ and $ match at each line of the report: "Pages:          3" gives "3"
    // for the name "Pages". A failed run is searched as an empty string, so it ends like a missing
    // field.
    const QRegularExpressionMatch match =
        QRegularExpression(u'^' + QRegularExpression::escape(name) + QStringLiteral(":\\s+(.*)$"),
                           QRegularExpression::MultilineOption)
            .match(info.value_or(QString()));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1);
}

} // namespace

std::optional<int> PdfPageCount(const QString& pdf)
{
    bool number = false;
    // toInt leaves `number` false for the empty string, so a missing field is not taken for 0
    // pages.
    const int pages = PdfInfo(pdf, QStringLiteral("Pages")).value_or(QString()).toInt(&number);
    return number ? std::optional(pages) : std::nullopt;
}

std::optional<QString> PdfTitle(const QString& pdf)
{
    return PdfInfo(pdf, QStringLiteral("Title"));
}

std::optional<QSizeF> PdfPageSize(const QString& pdf)
{
    // "841.89 x 595.28 pts (A4)"
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^([\\d.]+) x ([\\d.]+) pts"))
            .match(PdfInfo(pdf, QStringLiteral("Page size")).value_or(QString()));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

QList<PdfImage> PdfImages(const QString& pdf)
{
    // page num type width height color comp bpc enc interp object ID ...
    QList<PdfImage> images;
    const QString list =
        RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).value_or(QString());
    for (const QString& line : list.split(u'\n')) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        bool isRow = false;
        // The heading and the dashes under it do not begin with a number, so toInt leaves isRow
        // false for them. The size test comes first because fields[10] is read below. "1 0 image
        // 2480 3508 gray 1 1 ccitt no 8 0" gives page 1, 2480 × 3508, 1 bit, object 8.
        if (fields.size() > 10 && (fields[0].toInt(&isRow), isRow)) {
            images.append({fields[0].toInt(), QSize(fields[3].toInt(), fields[4].toInt()),
                           fields[7].toInt(), fields[10].toInt()});
        }
    }
    return images;
}

QList<PdfImage> FirstImageOfEachPage(const QList<PdfImage>& images)
{
    QList<PdfImage> first;
    for (const PdfImage& image : images) {
        // Only the last page kept is compared, so the images must come grouped by page, as
        // PdfImages lists them.
        if (first.isEmpty() || first.last().page != image.page) {
            first.append(image);
        }
    }
    return first;
}

QList<int> PageObjects(const QList<PdfImage>& images, int page)
{
    QList<int> objects;
    for (const PdfImage& image : images) {
        if (image.page == page) {
            objects.append(image.object);
        }
    }
    return objects;
}

QList<QImage> PdfPages(const QString& pdf)
{
    QTemporaryDir dir;
    // The result is not looked at: the pages are whatever files the tool left in the folder, none
    // if it could not read the PDF.
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-gray"), pdf,
             dir.filePath(QStringLiteral("page"))});
    QList<QImage> pages;
    // pdftoppm pads page numbers with zeros to one width, so name order is page order. Each QImage
    // is loaded here, before the folder is removed.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files, QDir::Name)) {
        pages.append(QImage(dir.filePath(name)));
    }
    return pages;
}

bool PdfHasJpeg(const QString& pdf)
{
    QFile file(pdf);
    // DCTDecode is PDF's name for the JPEG filter. It stands in a stream's dictionary, which is
    // not itself compressed, so a search of the raw bytes finds it.
    return file.open(QIODevice::ReadOnly) && file.readAll().contains("/DCTDecode");
}

QImage RasterisePage(const QString& pdf, int page, int dpi, const QRect& area,
                     Rasteriser rasteriser)
{
    // Images through pdftocairo rather than pdftoppm: poppler's own rasteriser draws an image at
    // its native resolution with a fraction of a pixel of smear, which would hide what is being
    // checked.
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    // -singlefile keeps the page number out of the output name, so the file is exactly `base` plus
    // ".png", as read below.
    QStringList arguments = {
        QStringLiteral("-png"), QStringLiteral("-gray"), QStringLiteral("-r"),
        QString::number(dpi),   QStringLiteral("-f"),    QString::number(page),
        QStringLiteral("-l"),   QString::number(page),   QStringLiteral("-singlefile")};
    if (!area.isNull()) {
        arguments << QStringLiteral("-x") << QString::number(area.x()) << QStringLiteral("-y")
                  << QString::number(area.y()) << QStringLiteral("-W")
                  << QString::number(area.width()) << QStringLiteral("-H")
                  << QString::number(area.height());
    }
    const bool ok = RunTool(rasteriser == Rasteriser::Cairo ? QStringLiteral("pdftocairo")
                                                            : QStringLiteral("pdftoppm"),
                            arguments << pdf << base)
                        .has_value();
    // The conversion guarantees the one byte a pixel that InkShare, InkBounds and CheckLine read.
    return ok ? QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8)
              : QImage();
}

void UseAbsentPrintServer()
{
    // Static, so the folder lasts until the process ends and the path in it stays the test's own.
    // ToolTest passes CUPS_SERVER on to the tool it starts.
    static const QTemporaryDir folder;
    qputenv("CUPS_SERVER", QFile::encodeName(folder.filePath(QStringLiteral("no-cupsd.sock"))));
}

SheetLayout::SheetLayout(int32_t sheetWidth, int32_t sheetHeight, Turn turnOnSheet)
    : pixelsPerMm(double(std::max(sheetWidth, sheetHeight)) / kPageWidthMm),
      landscapeWidth(PagePixels(kPageWidthMm, pixelsPerMm)),
      landscapeHeight(PagePixels(kPageHeightMm, pixelsPerMm)), turn(turnOnSheet)
{
}

int32_t SheetLayout::Px(int32_t mm) const
{
    return PagePixels(mm, pixelsPerMm);
}

QRect SheetLayout::OnSheet(const QRect& page) const
{
    switch (turn) {
    case Turn::None:
        return page;
    case Turn::Clockwise: // (x, y) → (height − 1 − y, x)
        // The turn reverses y, so the page's bottom gives the left edge. With landscapeHeight
        // 2480, rows 100 to 200 become columns 2279 to 2379.
        return QRect(QPoint(landscapeHeight - 1 - page.bottom(), page.left()),
                     QPoint(landscapeHeight - 1 - page.top(), page.right()));
    case Turn::CounterClockwise: // (x, y) → (y, width − 1 − x)
        // Here x is reversed, so the page's right gives the top edge. With landscapeWidth 3508,
        // columns 10 to 50 become rows 3457 to 3497.
        return QRect(QPoint(page.top(), landscapeWidth - 1 - page.right()),
                     QPoint(page.bottom(), landscapeWidth - 1 - page.left()));
    }
    return page;
}

QRect SheetLayout::MmOnSheet(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    // Both corners are inclusive, so equal left and right give a span one pixel wide, as
    // CheckFirstBox uses for an edge.
    return OnSheet(QRect(QPoint(Px(left), Px(top)), QPoint(Px(right), Px(bottom))));
}

double InkShare(const QImage& raster, const QRect& area)
{
    // Clipping keeps the scan inside the raster; an area wholly outside counts as having no ink
    // and avoids a division by zero.
    const QRect inside = area & raster.rect();
    if (inside.isEmpty()) {
        return 0;
    }
    int64_t dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar* row = raster.constScanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            dark += row[x] < kDark;
        }
    }
    return double(dark) / double(int64_t(inside.width()) * inside.height());
}

QRect InkBounds(const QImage& raster, const QRect& area)
{
    QRect bounds;
    const QRect inside = area & raster.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const uchar* row = raster.constScanLine(y);
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (row[x] < kDark) {
                // Uniting with a null rectangle gives the other one, so the first dark pixel sets
                // the bounds.
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

QString CheckLine(const QImage& raster, const QRect& span, Line line)
{
    const bool vertical = span.height() > span.width();
    // One row or column of the span, `across` pixels from where the line should be; the
    // line's own ends, where it meets the crossing lines, are left out.
    auto strip = [&](int across) {
        return vertical ? QRect(span.left() + across, span.top() + 3, 1, span.height() - 6)
                        : QRect(span.left() + 3, span.top() + across, span.width() - 6, 1);
    };
    QList<int> dark;
    bool grey = false;
    // Seven strips are measured, from 3 pixels before the expected place to 3 after. Dark along at
    // least half its length, a strip belongs to the line; above 2 % it only sets `grey`, and less
    // is ignored.
    for (int across = -3; across <= 3; ++across) {
        const double share = InkShare(raster, strip(across));
        if (share >= 0.5) {
            dark.append(across);
        } else if (share > 0.02) {
            grey = true;
        }
    }
    const int position = vertical ? span.left() : span.top();
    if (dark.isEmpty()) {
        return QStringLiteral("no line near %1").arg(position);
    }
    for (const int across : dark) {
        // Every dark strip must be within one pixel, so a thick line covering offsets 0 to 2 fails
        // with "2 px off" even for Line::Placed.
        if (std::abs(across) > 1) {
            return QStringLiteral("the line near %1 lies %2 px off").arg(position).arg(across);
        }
    }
    if (line == Line::Placed) {
        return {};
    }
    if (dark.size() > 1 || grey) {
        return QStringLiteral("the line near %1 is more than one sharp pixel wide").arg(position);
    }
    // Exactly one dark strip is left here. Its pixels must be 16 or less, far stricter than kDark:
    // a value of 100 counts as ink above but is not black.
    const QRect pixels = strip(dark.first()) & raster.rect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (raster.constScanLine(y)[x] > 16) {
                return QStringLiteral("the line is not black at (%1, %2)").arg(x).arg(y);
            }
        }
    }
    return {};
}

QString CheckFirstBox(const QImage& sheet, const SheetLayout& layout, Line line)
{
    // The edges are named as on the untuned page. On a turned sheet left and right become rows,
    // and CheckLine takes the direction from the span's shape.
    const QRect edges[] = {
        layout.MmOnSheet(18, 27, 18, 49), // left
        layout.MmOnSheet(43, 27, 43, 49), // right
        layout.MmOnSheet(18, 27, 43, 27), // top
        layout.MmOnSheet(18, 49, 43, 49), // bottom
    };
    for (const QRect& edge : edges) {
        const QString fault = CheckLine(sheet, edge, line);
        if (!fault.isEmpty()) {
            return fault;
        }
    }
    return {};
}

QString CheckHeader(const QImage& sheet, const SheetLayout& layout)
{
    // The area stops at 26 mm, above the box's top line at 27 mm, so that line cannot widen the
    // bounds.
    const QRect header = InkBounds(sheet, layout.MmOnSheet(0, 0, 296, 26));
    const QRect start = layout.MmOnSheet(18, 20, 22, 23);
    if (InkShare(sheet, start) < 0.01) {
        return QStringLiteral("no header where it starts");
    }
    // On a turned sheet the page's width runs along the sheet's height, so the ratio is swapped.
    // Unturned, bounds of 1500 × 60 pass and 500 × 60 fail.
    const bool alongWidth = layout.turn == SheetLayout::Turn::None
                                ? header.width() > 10 * header.height()
                                : header.height() > 10 * header.width();
    if (!alongWidth) {
        return QStringLiteral("the header does not run along the page's width");
    }
    return {};
}

QRect SecondCardInside(const SheetLayout& layout)
{
    // The 4 pixels taken off each side keep the box's own lines out, even when they lie a pixel
    // off.
    return layout.MmOnSheet(44, 27, 69, 49).adjusted(4, 4, -4, -4);
}

} // namespace saegimteul
