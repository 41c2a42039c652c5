// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/PrinterList.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>

class QPrinter;
class QThread;

namespace saegimteul {

// The printers CUPS names, asked for on a thread of its own from construction on: a print server
// that is alive but silent never answers, and every CUPS call then waits for good, so none is made
// on the window's thread. Answered comes once, on the watcher's thread, when CUPS has answered;
// Silent once, when it has not within the time WatchForSilence gives it. Qt asks CUPS for its
// default printer even to make a PDF printer, so the PDF entry's printer (into `pdfPath`, at
// `pdfDpi`) is made on that thread too and comes with the answer. A watcher destroyed before the
// answer leaves the query to end on its own whenever CUPS answers, holding up neither the window
// nor the program's end.
class CPrinterWatch final : public QObject
{
    Q_OBJECT

public:
    CPrinterWatch(const QString& pdfPath, int32_t pdfDpi, QObject* parent = nullptr);
    ~CPrinterWatch() override;
    CPrinterWatch(const CPrinterWatch&) = delete;
    CPrinterWatch& operator=(const CPrinterWatch&) = delete;

    // Waits, at most `limit` and without running the thread's events, for the answer; whether it
    // has come. When it has, Answered has been emitted, now or before.
    bool WaitForAnswer(std::chrono::milliseconds limit);
    // Emits Silent `limit` from now, unless the answer has come by then.
    void WatchForSilence(std::chrono::milliseconds limit);

    bool HasAnswered() const { return m_answered; }
    // What CUPS answered: empty, with no entry to select, before the answer and without printers.
    const PrinterList& Printers() const;
    // The PDF entry's printer, once: null before the answer and after the first call.
    std::unique_ptr<QPrinter> TakePdfPrinter();

Q_SIGNALS:
    void Answered();
    void Silent();

private:
    struct Answer;
    void Deliver();

    std::shared_ptr<Answer> m_answer; // written by the query's thread until it ends
    QPointer<QThread> m_thread;       // deletes itself once ended
    QTimer m_silence;
    bool m_answered = false;
};

} // namespace saegimteul
