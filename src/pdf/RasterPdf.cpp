// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/RasterPdf.h"

#include "pdf/SheetImages.h"
#include "render/Bands.h"
#include "toolkit/PosixFile.h"

#include <QIODevice>
#include <QImage>
#include <QPageLayout>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>
#include <zlib.h>

namespace saegimteul {

namespace {

// Rows deflated as one piece: large enough that a piece's own dictionary costs little, small
// enough that a page's 1-bit image is shared among the threads.
constexpr int64_t kPieceBytes = int64_t(256) << 10;
constexpr int32_t kWorkers = 8;
// The images are mostly paper: zlib's default level takes twice as long for a tenth less.
constexpr int kLevel = 3;

// Rows [first, last) of an image whose rows hold `rowBytes` bytes each.
struct Piece
{
    const QImage* image;
    int32_t rowBytes;
    int32_t first;
    int32_t last;
    QByteArray deflated; // raw deflate, flushed to a byte boundary; the image's last one finished
    uLong adler = 1;     // of the piece's bytes

    int64_t Bytes() const { return int64_t(rowBytes) * (last - first); }
};

// A deflate stream of one thread's own, reset for each piece: setting one up takes a quarter of
// a megabyte, more than most grey patches hold.
class CDeflater
{
public:
    CDeflater()
    {
        if (deflateInit2(&m_stream, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~CDeflater() { deflateEnd(&m_stream); }
    CDeflater(const CDeflater&) = delete;
    CDeflater& operator=(const CDeflater&) = delete;

    void Deflate(Piece& piece)
    {
        // The rows without their padding, in one run: a narrow patch would otherwise cost a call
        // of deflate for every few dozen bytes.
        m_rows.resize(size_t(piece.Bytes()));
        for (int32_t y = piece.first; y < piece.last; ++y)
            std::memcpy(m_rows.data() + size_t(y - piece.first) * size_t(piece.rowBytes),
                        piece.image->constScanLine(y), size_t(piece.rowBytes));
        piece.adler = adler32_z(1, m_rows.data(), m_rows.size());

        deflateReset(&m_stream);
        // Deflated into a buffer of the thread's, the piece then holds only the bytes it takes.
        m_out.resize(deflateBound(&m_stream, uLong(m_rows.size())) + 16); // and the flush marker
        m_stream.next_in = m_rows.data();
        m_stream.avail_in = uInt(m_rows.size());
        m_stream.next_out = m_out.data();
        m_stream.avail_out = uInt(m_out.size());
        deflate(&m_stream, piece.last == piece.image->height() ? Z_FINISH : Z_SYNC_FLUSH);
        piece.deflated =
            QByteArray(reinterpret_cast<const char*>(m_out.data()), qsizetype(m_stream.total_out));
    }

private:
    z_stream m_stream{};
    std::vector<Bytef> m_rows;
    std::vector<Bytef> m_out;
};

// `images` as zlib streams, what a PDF's FlateDecode reads: the rows of each cut into pieces that
// are deflated side by side and joined.
std::vector<QByteArray> DeflateImages(const std::vector<const QImage*>& images)
{
    std::vector<Piece> pieces;
    for (const QImage* image : images) {
        const int32_t rowBytes = (image->width() * image->depth() + 7) / 8;
        const int32_t rows = int32_t(std::max<int64_t>(1, kPieceBytes / std::max(rowBytes, 1)));
        for (int32_t first = 0; first < image->height(); first += rows)
            pieces.push_back({image, rowBytes, first, std::min(image->height(), first + rows), {}});
    }
    // The largest first, each on whichever thread is free next: no thread is left with a large
    // piece when the others are done.
    std::vector<Piece*> order(pieces.size());
    std::transform(pieces.begin(), pieces.end(), order.begin(), [](Piece& each) { return &each; });
    std::stable_sort(order.begin(), order.end(), [](const Piece* left, const Piece* right) {
        return left->Bytes() > right->Bytes();
    });
    std::atomic<size_t> next = 0;
    ForEachBand(kWorkers, 1, [&](int32_t, int32_t) {
        std::optional<CDeflater> deflater; // made only by a thread that finds a piece left
        for (size_t i = next++; i < order.size(); i = next++) {
            if (!deflater)
                deflater.emplace();
            deflater->Deflate(*order[i]);
        }
    });
    std::vector<QByteArray> streams;
    streams.reserve(images.size());
    auto piece = pieces.begin();
    for (const QImage* image : images) {
        const auto end = std::find_if(piece, pieces.end(),
                                      [image](const Piece& other) { return other.image != image; });
        qsizetype bytes = 2 + 4; // the zlib header and the checksum
        for (auto part = piece; part != end; ++part)
            bytes += part->deflated.size();
        QByteArray stream;
        stream.reserve(bytes);
        stream.append("\x78\x5e", 2); // deflate with a 32 KB window, a fast level
        uLong adler = 1;
        for (; piece != end; ++piece) {
            stream += piece->deflated;
            adler = adler32_combine(adler, piece->adler, z_off_t(piece->Bytes()));
        }
        for (int shift = 24; shift >= 0; shift -= 8)
            stream += char((adler >> shift) & 0xFF);
        streams.push_back(std::move(stream));
    }
    return streams;
}

// A number as Qt's engine writes it: whole ones without a fraction.
QByteArray Number(double value)
{
    if (value == std::round(value))
        return QByteArray::number(qint64(value));
    return QByteArray::number(value, 'f', 9);
}

QByteArray Matrix(const QTransform& transform)
{
    return Number(transform.m11()) + ' ' + Number(transform.m12()) + ' ' + Number(transform.m21()) +
           ' ' + Number(transform.m22()) + ' ' + Number(transform.dx()) + ' ' +
           Number(transform.dy()) + " cm\n";
}

// `text` as a PDF text string: UTF-16, big-endian, after its byte order mark.
QByteArray TextString(const QString& text)
{
    QByteArray bytes("(\xfe\xff", 3);
    for (const QChar unit : text) {
        for (const char byte : {char(unit.unicode() >> 8), char(unit.unicode() & 0xFF)}) {
            if (byte == '(' || byte == ')' || byte == '\\')
                bytes += '\\';
            bytes += byte;
        }
    }
    return bytes + ')';
}

} // namespace

RasterPdfLayout RasterLayoutOf(const QPageLayout& page, int dpi)
{
    RasterPdfLayout pdf;
    pdf.pagePoints = page.fullRectPoints().size();
    pdf.dpi = dpi;
    if (page.mode() != QPageLayout::FullPageMode)
        pdf.paintAt = page.paintRectPixels(dpi).topLeft();
    return pdf;
}

CRasterPdf::CRasterPdf(QIODevice& file, const RasterPdfLayout& layout, const QString& title)
    : m_file(file), m_layout(layout), m_title(title)
{
    m_offsets.resize(3); // the catalog, the page tree and the document's information, at the end
    Write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
}

int32_t CRasterPdf::BeginObject()
{
    m_offsets.push_back(m_written);
    const auto number = int32_t(m_offsets.size());
    Write(QByteArray::number(number) + " 0 obj\n");
    return number;
}

void CRasterPdf::WriteStream(const QByteArray& dictionary, const QByteArray& deflated)
{
    Write("<<\n" + dictionary + "/Length " + QByteArray::number(deflated.size()) +
          "\n/Filter /FlateDecode\n>>\nstream\n");
    Write(deflated);
    Write("\nendstream\nendobj\n");
}

void CRasterPdf::Write(const QByteArray& bytes)
{
    if (m_failed)
        return;
    errno = 0;
    if (m_file.write(bytes) != bytes.size()) {
        m_failed = true;
        m_cause = SystemCause();
        return;
    }
    m_written += bytes.size();
}

PdfWriteResult CRasterPdf::Add(const SheetImages& sheet)
{
    struct Placed
    {
        const QImage* image;
        QPoint at;
    };
    std::vector<Placed> placed;
    if (!sheet.blackWhite.isNull())
        placed.push_back({&sheet.blackWhite, sheet.origin + sheet.blackWhiteAt});
    for (const SheetImages::Patch& patch : sheet.patches)
        placed.push_back({&patch.grey, sheet.origin + patch.at});

    std::vector<const QImage*> fresh; // a sheet's own images are all distinct
    for (const Placed& place : placed) {
        if (!m_images.contains(place.image->cacheKey()))
            fresh.push_back(place.image);
    }
    const std::vector<QByteArray> streams = DeflateImages(fresh);
    for (size_t i = 0; i < fresh.size(); ++i) {
        const QImage& image = *fresh[i];
        const int32_t number = BeginObject();
        WriteStream("/Type /XObject\n/Subtype /Image\n/Width " + QByteArray::number(image.width()) +
                        "\n/Height " + QByteArray::number(image.height()) + "\n/BitsPerComponent " +
                        QByteArray::number(image.depth()) + "\n/ColorSpace /DeviceGray\n",
                    streams[i]);
        m_images.insert(image.cacheKey(), number);
    }

    // Device pixels from the page's top-left corner, y downwards, onto points from its
    // bottom-left corner, as Qt's engine puts them.
    const double scale = 72.0 / m_layout.dpi;
    QTransform page(scale, 0, 0, -scale, 0, m_layout.pagePoints.height());
    page.translate(m_layout.paintAt.x(), m_layout.paintAt.y());
    QByteArray contents = "q\n" + Matrix(page);
    QByteArray resources;
    for (const Placed& place : placed) {
        const QByteArray name = "/Im" + QByteArray::number(m_images.value(place.image->cacheKey()));
        const QByteArray width = QByteArray::number(place.image->width());
        const QByteArray height = QByteArray::number(place.image->height());
        contents += "q\n" + Matrix(QTransform::fromTranslate(place.at.x(), place.at.y())) + width +
                    " 0 0 -" + height + " 0 " + height + " cm " + name + " Do\nQ\n";
        resources += name + ' ' + name.sliced(3) + " 0 R\n";
    }
    contents += "Q\n";

    const int32_t contentNumber = BeginObject();
    WriteStream({}, qCompress(contents).sliced(4));
    m_pages.push_back(BeginObject());
    Write("<<\n/Type /Page\n/Parent 2 0 R\n/Contents " + QByteArray::number(contentNumber) +
          " 0 R\n/Resources <<\n/XObject <<\n" + resources + ">>\n>>\n/MediaBox [0 0 " +
          QByteArray::number(m_layout.pagePoints.width()) + ' ' +
          QByteArray::number(m_layout.pagePoints.height()) + "]\n>>\nendobj\n");
    return m_failed ? PdfWriteResult::WriteFailed : PdfWriteResult::Written;
}

PdfWriteResult CRasterPdf::Finish()
{
    const auto begin = [this](int32_t number) {
        m_offsets[size_t(number - 1)] = m_written;
        Write(QByteArray::number(number) + " 0 obj\n");
    };
    begin(1);
    Write("<<\n/Type /Catalog\n/Pages 2 0 R\n>>\nendobj\n");
    begin(2);
    QByteArray kids;
    for (const int32_t page : m_pages)
        kids += QByteArray::number(page) + " 0 R\n";
    Write("<<\n/Type /Pages\n/Kids [\n" + kids + "]\n/Count " +
          QByteArray::number(qsizetype(m_pages.size())) + "\n>>\nendobj\n");
    begin(3);
    Write("<<\n/Title " + TextString(m_title) + "\n>>\nendobj\n");

    const int64_t xref = m_written;
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size() + 1)) +
                       "\n0000000000 65535 f \n";
    for (const int64_t offset : m_offsets)
        table += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    Write(table);
    Write("trailer\n<<\n/Size " + QByteArray::number(qsizetype(m_offsets.size() + 1)) +
          "\n/Info 3 0 R\n/Root 1 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    return m_failed ? PdfWriteResult::WriteFailed : PdfWriteResult::Written;
}

} // namespace saegimteul
