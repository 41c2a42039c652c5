// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/SheetWriter.h"

#include "pdf/SheetImages.h"
#include "toolkit/PosixFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <utility>

namespace saegimteul {

using namespace Qt::StringLiterals;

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

PdfWriteResult CSheetWriter::Add(std::shared_ptr<const SheetImages> sheet)
{
    if (!m_thread.joinable()) {
        if (m_result == PdfWriteResult::Written)
            m_result = Write(*sheet);
        return m_result;
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_next || m_stopped; });
    if (m_stopped) {
        if (m_error)
            std::rethrow_exception(m_error);
        return m_result;
    }
    m_next = std::move(sheet);
    m_changed.notify_all();
    return PdfWriteResult::Written;
}

PdfWriteResult CSheetWriter::Finish()
{
    const PdfWriteResult result = End(Ending::Finish);
    if (m_error) {
        std::rethrow_exception(m_error);
    }
    return result;
}

void CSheetWriter::Abandon()
{
    End(Ending::Abandon);
}

PdfWriteResult CSheetWriter::End(Ending ending)
{
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = ending;
        }
        m_changed.notify_all();
        m_thread.join();
        return m_result;
    }
    m_ending = ending;
    EndDocument(ending == Ending::Abandon);
    return m_result;
}

void CSheetWriter::Run()
{
    PdfWriteResult refusal = PdfWriteResult::Written;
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
            refusal = Write(*sheet);
            if (refusal != PdfWriteResult::Written) {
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
        m_result = refusal;
        m_stopped = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_ending != Ending::None; });
        ending = m_ending;
    }
    try {
        EndDocument(ending == Ending::Abandon || m_error);
    } catch (...) {
        // The end of the document is written here too.
        if (!m_error) {
            m_error = std::current_exception();
        }
    }
}

PdfWriteResult CSheetWriter::Write(const SheetImages& sheet)
{
    if (!m_pdf) {
        // Qt's files tell the system's reason only in errno.
        if (!m_document.send) {
            m_file = std::make_unique<QFile>(m_document.file);
            errno = 0;
            if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                m_cause = SystemCause();
                return PdfWriteResult::OpenFailed;
            }
        } else {
            // Named for what it is, should anyone find one that a crash left behind.
            auto spool = std::make_unique<QTemporaryFile>(
                QDir::temp().filePath(u"saegimteul-spool-XXXXXX.pdf"_s));
            errno = 0;
            if (!spool->open()) {
                m_cause = SystemCause();
                return PdfWriteResult::OpenFailed;
            }
            m_file = std::move(spool);
        }
        m_pdf = std::make_unique<CRasterPdf>(*m_file, m_document.layout, m_document.title);
    }
    const PdfWriteResult result = m_pdf->Add(sheet);
    if (result != PdfWriteResult::Written)
        m_cause = m_pdf->Cause();
    return result;
}

void CSheetWriter::EndDocument(bool abandon)
{
    if (abandon || m_result != PdfWriteResult::Written) {
        Discard();
        return;
    }
    if (!m_pdf) {
        m_result = PdfWriteResult::NoSheets;
        return;
    }
    m_result = m_pdf->Finish();
    if (m_result != PdfWriteResult::Written) {
        m_cause = m_pdf->Cause();
    } else {
        errno = 0;
        if (!m_file->flush()) {
            m_result = PdfWriteResult::WriteFailed;
            m_cause = SystemCause();
        }
    }
    if (m_result != PdfWriteResult::Written) {
        Discard();
        return;
    }
    m_file->close();
    // The receiver reads the spool file before it is removed with the writer.
    if (m_document.send && !m_document.send(m_file->fileName()))
        m_result = PdfWriteResult::NotTaken;
}

void CSheetWriter::Discard()
{
    if (!m_pdf) {
        return;
    }
    // A part of a document is no document; a device or a FIFO is left as it is.
    m_file->close();
    if (QFileInfo(m_file->fileName()).isFile())
        QFile::remove(m_file->fileName());
}

} // namespace saegimteul
