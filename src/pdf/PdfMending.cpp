// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/PdfMending.h"

#include "render/Bands.h"
#include "toolkit/PosixFile.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <string>
#include <vector>

namespace saegimteul {

namespace {

// A glyph of a Kangxi radical is the glyph of its ideograph, which is what the text said.
char32_t TextOf(char32_t unit)
{
    if (unit < 0x2F00 || unit > 0x2FDF)
        return unit;
    const QString ideograph =
        QString(QChar(char16_t(unit))).normalized(QString::NormalizationForm_KC);
    return ideograph.size() == 1 ? ideograph[0].unicode() : unit;
}

QByteArray Hex(uint32_t value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

// The glyphs of one font and the UTF-16 text each stands for, read from the ranges of a CMap as
// Qt writes them ("<first> <last> <text>" and "<first> <last> [<text> …]"); nothing when the CMap
// holds anything else or is not one of Qt's.
std::optional<std::map<uint32_t, QByteArray>> ReadRanges(const QByteArray& cmap)
{
    if (cmap.contains("beginbfchar") || !cmap.contains("beginbfrange"))
        return std::nullopt;
    static const QRegularExpression kRange(
        QStringLiteral(R"(<([0-9A-Fa-f]{4})>\s*<([0-9A-Fa-f]{4})>\s*(<[0-9A-Fa-f]+>|\[[^\]]*\]))"));
    static const QRegularExpression kText(QStringLiteral("<([0-9A-Fa-f]+)>"));
    std::map<uint32_t, QByteArray> glyphs;
    for (const QRegularExpressionMatch& range : kRange.globalMatch(QString::fromLatin1(cmap))) {
        const uint32_t first = range.captured(1).toUInt(nullptr, 16);
        const uint32_t last = range.captured(2).toUInt(nullptr, 16);
        const QString target = range.captured(3);
        if (last < first)
            return std::nullopt;
        if (target.startsWith(QLatin1Char('<'))) {
            // One text for the first glyph, its last unit counting up for the others.
            const QByteArray text = target.mid(1, target.size() - 2).toLatin1();
            if (text.size() != 4)
                return std::nullopt;
            const uint32_t unit = text.toUInt(nullptr, 16);
            for (uint32_t glyph = first; glyph <= last; ++glyph)
                glyphs[glyph] = Hex(unit + (glyph - first), 4);
            continue;
        }
        uint32_t glyph = first;
        for (const QRegularExpressionMatch& text : kText.globalMatch(target))
            glyphs[glyph++] = text.captured(1).toLatin1();
        if (glyph != last + 1)
            return std::nullopt;
    }
    return glyphs;
}

// The CMap anew with the radicals' glyphs mapped to their ideographs; nothing when none is.
std::optional<QByteArray> MendedCMap(const QByteArray& cmap)
{
    std::optional<std::map<uint32_t, QByteArray>> glyphs = ReadRanges(cmap);
    if (!glyphs)
        return std::nullopt;
    bool mended = false;
    for (auto& [glyph, text] : *glyphs) {
        if (text.size() != 4)
            continue;
        const char32_t unit = text.toUInt(nullptr, 16);
        if (const char32_t ideograph = TextOf(unit); ideograph != unit) {
            text = Hex(ideograph, 4);
            mended = true;
        }
    }
    if (!mended)
        return std::nullopt;
    const qsizetype begin = cmap.indexOf("endcodespacerange");
    const qsizetype end = cmap.lastIndexOf("endcmap");
    if (begin < 0 || end < begin)
        return std::nullopt;
    QByteArray out = cmap.left(begin + qsizetype(qstrlen("endcodespacerange"))) + '\n';
    // A CMap holds at most 100 mappings a block.
    constexpr size_t kBlock = 100;
    size_t inBlock = 0;
    QByteArray block;
    const auto flush = [&] {
        if (inBlock == 0)
            return;
        out += QByteArray::number(qulonglong(inBlock)) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        inBlock = 0;
    };
    for (const auto& [glyph, text] : *glyphs) {
        block += '<' + Hex(glyph, 4) + "> <" + text + ">\n";
        if (++inBlock == kBlock)
            flush();
    }
    flush();
    out += cmap.mid(end);
    return out;
}

// A page's content with each text object, as Qt writes them ("BT" and "ET" on lines of their
// own), drawn as the clip of its glyphs filled with the colour it would have been drawn in.
// Viewers draw a glyph of some size (poppler's above 50 pixels, cairo's of any) from a whole
// device pixel, but fill a clip at its place to a fraction of a pixel, as the raster page has it:
// at 600 dpi a glyph drawn as text lies up to half a pixel off its raster place, and a reading's
// edges then differ by more than 32 greys on a fifth of its pixels. Text so drawn is still text,
// found and selected as any. A text object that sets its own rendering mode is left as it is.
QByteArray TextAsClip(const QByteArray& content)
{
    constexpr QByteArrayView kBegin = "BT\n";
    constexpr QByteArrayView kEnd = "\nET\n";
    QByteArray out;
    out.reserve(content.size() + content.size() / 8);
    qsizetype done = 0; // the content before it is in `out`
    qsizetype from = 0;
    for (qsizetype begin; (begin = content.indexOf(kBegin, from)) >= 0;) {
        from = begin + 1;
        if (begin > 0 && content[begin - 1] != '\n')
            continue;
        const qsizetype end = content.indexOf(kEnd, begin + kBegin.size() - 1);
        if (end < 0)
            break;
        const QByteArrayView text(content.constData() + begin + kBegin.size(),
                                  end + 1 - begin - kBegin.size());
        out += QByteArrayView(content.constData() + done, begin - done);
        if (text.contains(" Tr")) {
            out += QByteArrayView(content.constData() + begin, end + kEnd.size() - begin);
        } else {
            // The rectangle (PDF numbers have no exponents) reaches past any page in any of
            // Qt's units; the clip cuts it to the glyphs.
            out += "q BT 7 Tr\n";
            out += text;
            out += "ET -1000000 -1000000 2000000 2000000 re f Q\n";
        }
        done = from = end + kEnd.size();
    }
    out += QByteArrayView(content.constData() + done, content.size() - done);
    return out;
}

// `data` as a zlib stream, what a PDF's FlateDecode reads.
QByteArray Deflated(const QByteArray& data)
{
    return qCompress(data).sliced(4); // qCompress puts the length, 4 bytes, before the stream
}

QByteArray StreamText(QPDFObjectHandle stream)
{
    const std::shared_ptr<Buffer> data = stream.getStreamData();
    return QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
}

// The page's box made `sheet` points, its top-left corner kept.
void MendPageBox(QPDFObjectHandle page, const QSizeF& sheet)
{
    QPDFObjectHandle box = QPDFPageObjectHelper(page).getMediaBox(); // Qt's is the pages' own
    if (!box.isRectangle())
        return;
    const QPDFObjectHandle::Rectangle was = box.getArrayAsRectangle();
    page.replaceKey("/MediaBox",
                    QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                        was.llx, was.ury - sheet.height(), was.llx + sheet.width(), was.ury)));
}

// Reads the file at `path` into `pdf`, throwing what qpdf throws.
void Read(QPDF& pdf, const QString& path)
{
    // A file Qt wrote whole needs no recovery: a damaged one is not mended into a document, and
    // what qpdf would say of it is told by the caller, once, in the program's words.
    pdf.setSuppressWarnings(true);
    pdf.setAttemptRecovery(false);
    pdf.processFile(QFile::encodeName(path).constData());
}

// A subset tag ("QABCDE+") not among `taken`, counted on from `name`'s own; the name unchanged
// when it has none or is free.
std::string FreeName(const std::string& name, const std::set<std::string>& taken)
{
    constexpr size_t kTag = 6; // "/" and six capitals before the "+"
    if (taken.count(name) == 0 || name.size() < kTag + 2 || name[kTag + 1] != '+')
        return name;
    std::string free = name;
    do {
        // The tag's last capital first, carrying into the one before it past 'Z'.
        for (size_t at = kTag; at >= 1; --at) {
            if (free[at] < 'A' || free[at] > 'Z')
                return name;
            if (free[at] != 'Z') {
                ++free[at];
                break;
            }
            free[at] = 'A';
        }
    } while (taken.count(free) != 0);
    return free;
}

// MendPdf, throwing what qpdf throws.
MendResult Mend(const QString& path, const QStringList& more, const QSizeF& sheet,
                std::error_code& cause)
{
    QPDF pdf;
    Read(pdf, path);
    // The parts are read whole before the first is changed, and kept until the document is
    // written: their pages are copied in as qpdf copies foreign objects, reading their streams
    // only then.
    std::vector<std::unique_ptr<QPDF>> parts;
    for (const QString& part : more) {
        parts.push_back(std::make_unique<QPDF>());
        Read(*parts.back(), part);
    }
    QPDFPageDocumentHelper pages(pdf);
    for (const std::unique_ptr<QPDF>& part : parts) {
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*part).getAllPages())
            pages.addPage(page, false);
    }
    std::vector<QPDFObjectHandle> contents;
    for (const QPDFObjectHandle& page : pdf.getAllPages()) {
        MendPageBox(page, sheet);
        for (const QPDFObjectHandle& content : QPDFPageObjectHelper(page).getPageContents())
            contents.push_back(content);
    }
    // The contents are deflated again, each on a thread of its own (qpdf would do it on this one,
    // and it costs more than the rest of mending); qpdf itself is asked on this thread only.
    std::vector<QByteArray> texts(contents.size());
    for (size_t i = 0; i < contents.size(); ++i)
        texts[i] = StreamText(contents[i]);
    ForEachBand(int32_t(texts.size()), 1, [&texts](int32_t first, int32_t last) {
        for (int32_t i = first; i < last; ++i)
            texts[size_t(i)] = Deflated(TextAsClip(texts[size_t(i)]));
    });
    for (size_t i = 0; i < contents.size(); ++i)
        contents[i].replaceStreamData(texts[i].toStdString(),
                                      QPDFObjectHandle::newName("/FlateDecode"),
                                      QPDFObjectHandle::newNull());
    std::set<std::string> names; // the faces' subsets, which each part tags on its own
    for (QPDFObjectHandle font : pdf.getAllObjects()) {
        if (!font.isDictionary() || !font.getKey("/Type").isNameAndEquals("/Font") ||
            !font.getKey("/Subtype").isNameAndEquals("/Type0"))
            continue;
        QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
        if (!descendants.isArray() || descendants.getArrayNItems() != 1)
            continue;
        QPDFObjectHandle cidFont = descendants.getArrayItem(0);
        QPDFObjectHandle descriptor = cidFont.getKey("/FontDescriptor");
        QPDFObjectHandle name = descriptor.getKey("/FontName");
        if (name.isName()) {
            if (const std::string free = FreeName(name.getName(), names); free != name.getName()) {
                name = QPDFObjectHandle::newName(free);
                descriptor.replaceKey("/FontName", name);
            }
            names.insert(name.getName());
        }
        if (name.isName() && !font.getKey("/BaseFont").isNameAndEquals(name.getName())) {
            font.replaceKey("/BaseFont", name);
            cidFont.replaceKey("/BaseFont", name);
        }
        QPDFObjectHandle toUnicode = font.getKey("/ToUnicode");
        if (!toUnicode.isStream())
            continue;
        if (const std::optional<QByteArray> cmap = MendedCMap(StreamText(toUnicode)))
            toUnicode.replaceStreamData(cmap->toStdString(), QPDFObjectHandle::newNull(),
                                        QPDFObjectHandle::newNull());
    }
    QPDFWriter writer(pdf);
    writer.setDecodeLevel(qpdf_dl_none); // the images of a page go through untouched
    writer.setOutputMemory();
    writer.write();
    const std::shared_ptr<Buffer> mended = writer.getBufferSharedPointer();
    QSaveFile file(path);
    errno = 0; // Qt's files tell the system's reason only there
    if (file.open(QIODevice::WriteOnly) &&
        file.write(reinterpret_cast<const char*>(mended->getBuffer()), qint64(mended->getSize())) ==
            qint64(mended->getSize()) &&
        file.commit())
        return MendResult::Mended;
    cause = SystemCause();
    return MendResult::WriteFailed;
}

} // namespace

MendResult MendPdf(const QString& path, const QSizeF& sheet, std::error_code& cause)
{
    return MendPdf(path, {}, sheet, cause);
}

MendResult MendPdf(const QString& path, const QStringList& more, const QSizeF& sheet,
                   std::error_code& cause)
{
    cause.clear();
    try {
        return Mend(path, more, sheet, cause);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // qpdf could not read the file: it is left as Qt wrote it.
        return MendResult::Unreadable;
    }
}

} // namespace saegimteul
