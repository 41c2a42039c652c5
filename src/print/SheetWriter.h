#pragma once

#include <QFile>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

class QPrinter;

namespace saegimteul {

class CRasterPdf;
struct SheetImages;

// Writes the sheets of one document named kProgramName to a printer, in the order they are handed
// over, on a thread of its own: one sheet is encoded while the next page is drawn. The document
// is a PDF of the sheets' images, laid out as Qt's engine lays out the printer's pages: into the
// printer's output file, or for a CUPS queue into a file of its own that goes to the queue when
// the document is finished. The printer must not be used elsewhere until the document is
// finished or abandoned. Where no thread can be started, each sheet is written as it is handed
// over.
class CSheetWriter
{
public:
    explicit CSheetWriter(QPrinter* printer);
    // Abandons a document that was neither finished nor abandoned.
    ~CSheetWriter();
    CSheetWriter(const CSheetWriter&) = delete;
    CSheetWriter& operator=(const CSheetWriter&) = delete;

    // Hands over the next sheet, waiting while the one before it has not been taken up yet. The
    // first sheet begins the document. False once the printer has refused the document; nothing
    // more is written then.
    bool Add(std::shared_ptr<const SheetImages> sheet);
    // Ends the document after every sheet handed over: true when the printer took it. Running out
    // of memory while the thread wrote ends the document and is thrown here (without a thread,
    // by the Add or Finish that was writing).
    bool Finish();
    // Ends the document as aborted: nothing goes out, and its file is removed.
    void Abandon();
    // The id of the job that a finished document became on a CUPS queue; 0 when none.
    int SentJob() const { return m_job; }

private:
    enum class Ending
    {
        None,
        Finish,
        Abandon,
    };

    void Run();
    // Begins the document if need be and writes the sheet into it; false when its file cannot be
    // opened or written.
    bool Write(const SheetImages& sheet);
    // Ends a begun document, aborted when `abandon`. True when the printer took it.
    bool EndDocument(bool abandon);
    // Tells the thread how to end, waits for it and returns whether the document was taken.
    bool End(Ending ending);

    QPrinter* m_printer;
    std::unique_ptr<QFile> m_file; // the document's, once begun
    std::unique_ptr<CRasterPdf> m_pdf;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::shared_ptr<const SheetImages> m_next; // handed over, not yet taken up
    Ending m_ending = Ending::None;
    bool m_stopped = false; // the thread writes no more
    bool m_sent = false;
    int m_job = 0;
    std::exception_ptr m_error;
    std::thread m_thread;
};

} // namespace saegimteul
