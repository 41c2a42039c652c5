// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <system_error>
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

// How writing a PDF document of sheets, or a part of it, went.
enum class PdfWriteResult
{
    Written,     // every write so far succeeded; finished, the document is whole (and taken)
    OpenFailed,  // its file could not be made: nothing was written (CSheetWriter)
    WriteFailed, // a write failed: nothing more is written
    NoSheets,    // finished without a sheet: no document was begun (CSheetWriter)
    NotTaken,    // finished, the receiver did not take it (CSheetWriter with a `send`)
};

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

    // Writes the next page: Written, or WriteFailed once a write has failed. Running out of
    // memory is thrown.
    PdfWriteResult Add(const SheetImages& sheet);
    // Writes what ends the document: Written when every write succeeded, else WriteFailed.
    PdfWriteResult Finish();
    // Why the first write that failed did: the system's reason, or empty when none was given
    // (or none failed).
    const std::error_code& Cause() const { return m_cause; }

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
    std::error_code m_cause;
    std::vector<int64_t> m_offsets;  // of each object, from number 1
    std::vector<int32_t> m_pages;    // the page objects
    QHash<qint64, int32_t> m_images; // the image object of each QImage::cacheKey written
};

} // namespace saegimteul
