// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pdf/RasterPdf.h"

#include <QFile>
#include <QString>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace saegimteul {

struct SheetImages;

// Where a document of sheets goes, and how its pages are laid out.
struct SheetDocument
{
    RasterPdfLayout layout;
    QString title;
    // The PDF file the document is written into when there is no `send`.
    QString file;
    // Given the finished document, written into a spool file of the writer's own, on the writer's
    // thread: whether its receiver took it. The spool file is removed with the writer.
    std::function<bool(const QString& spoolFile)> send = nullptr;
};

// Writes the sheets of one document, in the order they are handed over, on a thread of its own:
// one sheet is encoded while the next page is drawn. The document is a PDF of the sheets'
// images (CRasterPdf), written into its file or into a spool file that is sent on once the
// document is finished. Where no thread can be started, each sheet is written as it is handed
// over.
class CSheetWriter
{
public:
    explicit CSheetWriter(SheetDocument document);
    // Abandons a document that was neither finished nor abandoned.
    ~CSheetWriter();
    CSheetWriter(const CSheetWriter&) = delete;
    CSheetWriter& operator=(const CSheetWriter&) = delete;

    // Hands over the next sheet, waiting while the one before it has not been taken up yet. The
    // first sheet begins the document. Written, or once the document has been refused why:
    // OpenFailed or WriteFailed, with Cause(); nothing more is written then. Running out of
    // memory while the thread wrote ends the document and is thrown by the next Add (without a
    // thread, by the one that was writing).
    PdfWriteResult Add(std::shared_ptr<const SheetImages> sheet);
    // Ends the document after every sheet handed over: Written when its file was written whole
    // and, with a `send`, that took it; else the refusal Add told, NoSheets, WriteFailed (with
    // Cause()) or NotTaken, and no file is left. Running out of memory while the thread wrote
    // ends the document and is thrown here (without a thread, by the Add or Finish that was
    // writing).
    PdfWriteResult Finish();
    // Ends the document as aborted: nothing goes out, and its file is removed.
    void Abandon();
    // Why the file could not be made or written, once Add or Finish has told so: the system's
    // reason, or empty when none was given.
    const std::error_code& Cause() const { return m_cause; }

private:
    enum class Ending
    {
        None,
        Finish,
        Abandon,
    };

    void Run();
    // Begins the document if need be and writes the sheet into it: Written, OpenFailed or
    // WriteFailed, the system's reason then in m_cause.
    PdfWriteResult Write(const SheetImages& sheet);
    // Ends the document: aborted when `abandon` or already refused, else finished and sent on,
    // which tells m_result.
    void EndDocument(bool abandon);
    // Removes what was written of a begun document.
    void Discard();
    // Tells the thread how to end, waits for it and returns how the document went.
    PdfWriteResult End(Ending ending);

    SheetDocument m_document;
    std::unique_ptr<QFile> m_file; // the document's, once begun
    std::unique_ptr<CRasterPdf> m_pdf;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::shared_ptr<const SheetImages> m_next; // handed over, not yet taken up
    Ending m_ending = Ending::None;
    bool m_stopped = false;                            // the thread writes no more
    PdfWriteResult m_result = PdfWriteResult::Written; // the refusal, then how the document ended
    std::error_code m_cause;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace saegimteul
