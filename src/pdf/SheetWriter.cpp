#include "pdf/SheetWriter.h"

#include "pdf/SheetImages.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <utility>

namespace saegimteul {

CSheetWriter::CSheetWriter(SheetDocument document) : m_document(std::move(document))
{
    try {
        m_thread = std::thread(&CSheetWriter::Run, this);
    } catch (const std::exception&) {
        // Without a thread (none allowed, or no memory for one) the sheets are written as they
        // come.
    }
}

CSheetWriter::~CSheetWriter()
{
    if (m_ending == Ending::None) {
        try {
            Abandon();
        } catch (...) {
            // Only the end of a document written without a thread can throw; the
            // document is over either way.
        }
    }
}

bool CSheetWriter::Add(std::shared_ptr<const SheetImages> sheet)
{
    if (!m_thread.joinable()) {
        if (!m_stopped && !Write(*sheet)) {
            m_stopped = true;
        }
        return !m_stopped;
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_next || m_stopped; });
    if (m_stopped) {
        return false;
    }
    m_next = std::move(sheet);
    m_changed.notify_all();
    return true;
}

bool CSheetWriter::Finish()
{
    const bool sent = End(Ending::Finish);
    if (m_error) {
        std::rethrow_exception(m_error);
    }
    return sent;
}

void CSheetWriter::Abandon()
{
    End(Ending::Abandon);
}

bool CSheetWriter::End(Ending ending)
{
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = ending;
        }
        m_changed.notify_all();
        m_thread.join();
        return m_sent;
    }
    m_ending = ending;
    return EndDocument(ending == Ending::Abandon);
}

void CSheetWriter::Run()
{
    bool refused = false;
    try {
        for (;;) {
            std::shared_ptr<const SheetImages> sheet;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_next || m_ending != Ending::None; });
                if (!m_next) {
                    break;
                }
                sheet = std::move(m_next);
            }
            m_changed.notify_all();
            if (!Write(*sheet)) {
                refused = true;
                break;
            }
        }
    } catch (...) {
        m_error = std::current_exception();
    }
    // The document stays on this thread up to its end.
    Ending ending = Ending::None;
    {
        std::unique_lock lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_ending != Ending::None; });
        ending = m_ending;
    }
    try {
        m_sent = EndDocument(ending == Ending::Abandon || m_error) && !refused;
    } catch (...) {
        // The end of the document is written here too.
        m_sent = false;
        if (!m_error) {
            m_error = std::current_exception();
        }
    }
}

bool CSheetWriter::Write(const SheetImages& sheet)
{
    if (!m_pdf) {
        if (!m_document.send) {
            m_file = std::make_unique<QFile>(m_document.file);
            if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
        } else {
            auto spool = std::make_unique<QTemporaryFile>();
            if (!spool->open())
                return false;
            m_file = std::move(spool);
        }
        m_pdf = std::make_unique<CRasterPdf>(*m_file, m_document.layout, m_document.title);
    }
    return m_pdf->Add(sheet);
}

bool CSheetWriter::EndDocument(bool abandon)
{
    if (!m_pdf) {
        return false;
    }
    if (abandon || !m_pdf->Finish() || !m_file->flush()) {
        // A part of a document is no document; a device or a FIFO is left as it is.
        m_file->close();
        if (QFileInfo(m_file->fileName()).isFile())
            QFile::remove(m_file->fileName());
        return false;
    }
    m_file->close();
    // The receiver reads the spool file before it is removed with the writer.
    return !m_document.send || m_document.send(m_file->fileName());
}

} // namespace saegimteul
