#pragma once

#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

class QIODevice;
class QPageLayout;

namespace saegimteul {

struct SheetImages;

// Where a PDF's pages put the device pixels of a sheet: as Qt's PDF engine lays out a page that a
// QPainter draws on a QPrinter.
struct RasterPdfLayout
{
    QSize pagePoints; // the page, in whole points as Qt sizes it
    int dpi = 0;      // device pixels per inch
    QPoint paintAt;   // the painter's origin: the printable area's corner, in device pixels
};

// The layout Qt's PDF engine gives a printer's page laid out as `page` at `dpi` device pixels per
// inch.
RasterPdfLayout RasterLayoutOf(const QPageLayout& page, int dpi);

// A PDF document whose pages are sheets of images, written into `file` sheet by sheet. Each
// image is deflated once, on several threads, and every later sheet that holds the same image
// (a later copy) draws it again. Qt's engine deflates every image on one thread; the pages this
// writes show the same pixels as the ones it writes for the images drawn by a QPainter at their
// places.
class CRasterPdf
{
public:
    CRasterPdf(QIODevice& file, const RasterPdfLayout& layout, const QString& title);
    CRasterPdf(const CRasterPdf&) = delete;
    CRasterPdf& operator=(const CRasterPdf&) = delete;

    // Writes the next page; false once a write has failed. Running out of memory is thrown.
    bool Add(const SheetImages& sheet);
    // Writes what ends the document; true when every write succeeded.
    bool Finish();

private:
    // Begins the next object, numbered in the order the objects are begun.
    int32_t BeginObject();
    // Writes the rest of a begun stream object: the entries `dictionary`, then `deflated`.
    void WriteStream(const QByteArray& dictionary, const QByteArray& deflated);
    void Write(const QByteArray& bytes);

    QIODevice& m_file;
    RasterPdfLayout m_layout;
    QString m_title;
    int64_t m_written = 0;
    bool m_failed = false;
    std::vector<int64_t> m_offsets;  // of each object, from number 1
    std::vector<int32_t> m_pages;    // the page objects
    QHash<qint64, int32_t> m_images; // the image object of each QImage::cacheKey written
};

} // namespace saegimteul
