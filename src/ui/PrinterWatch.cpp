// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PrinterWatch.h"

#include "print/DeviceSettings.h"

#include <QDeadlineTimer>
#include <QPrinter>
#include <QThread>

namespace saegimteul {

struct CPrinterWatch::Answer
{
    PrinterList printers;
    std::unique_ptr<QPrinter> pdf;
};

CPrinterWatch::CPrinterWatch(const QString& pdfPath, int32_t pdfDpi, QObject* parent)
    : QObject(parent), m_answer(std::make_shared<Answer>())
{
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, [this] {
        if (!m_answered)
            Q_EMIT Silent();
    });
    m_thread = QThread::create([answer = m_answer, pdfPath, pdfDpi] {
        answer->pdf = MakePdfPrinter(pdfPath, pdfDpi);
        answer->printers = ListPrinters();
    });
    m_thread->setParent(this);
    // In this order: the answer is taken before the thread goes.
    connect(m_thread, &QThread::finished, this, &CPrinterWatch::Deliver);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    m_thread->start();
}

CPrinterWatch::~CPrinterWatch()
{
    // A query that a silent server holds ends on its own, whenever it does; its answer goes with
    // its thread.
    if (m_thread && !m_thread->isFinished())
        m_thread->setParent(nullptr);
}

bool CPrinterWatch::WaitForAnswer(std::chrono::milliseconds limit)
{
    if (!m_answered && m_thread && m_thread->wait(QDeadlineTimer(limit.count())))
        Deliver();
    return m_answered;
}

void CPrinterWatch::WatchForSilence(std::chrono::milliseconds limit)
{
    m_silence.start(limit);
}

const PrinterList& CPrinterWatch::Printers() const
{
    static const PrinterList none;
    return m_answered ? m_answer->printers : none;
}

std::unique_ptr<QPrinter> CPrinterWatch::TakePdfPrinter()
{
    return m_answered ? std::move(m_answer->pdf) : nullptr;
}

void CPrinterWatch::Deliver()
{
    // Offered both by the wait and by the thread's end.
    if (m_answered)
        return;
    m_answered = true;
    m_silence.stop();
    Q_EMIT Answered();
}

} // namespace saegimteul
