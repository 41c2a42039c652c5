// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/PrintJob.h"
#include "render/PageStyle.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

class QEvent;
class QMessageBox;
class QPrinter;
class QProgressDialog;
class QWidget;

namespace saegimteul {

class CWordList;
struct PrinterMetrics;

// How the start of a print run went.
enum class RunStart
{
    Started,
    NoThread, // the system gave no thread for the job (too many threads, or no memory for one)
};

// One print job of the dialog: PrintAll draws and sends on a thread of its own while every
// widget stays on the window's thread and the window keeps painting. A job expected to take more
// than a second shows its progress over `owner` ("인쇄 중… 12/400 쪽") with a button "취소" that
// cancels it; a job to a CUPS queue that hears nothing from the print server for 10 s says so in a
// message box beside it, and can still be cancelled there. The job reads the printer and the list
// it was given until it has ended, so the owner's window takes no input meanwhile: a click or a
// key that comes is lost, not kept for later. The run must go before its owner.
class CPrintRun : public QObject
{
    Q_OBJECT

public:
    // What a run does on its thread: a job on its printer that tells `progress`, takes `setup`
    // and sets `cause` as PrintAll does.
    using Job = std::function<PrintResult(const std::function<bool(int64_t, int64_t)>& progress,
                                          const SheetSetup& setup, std::error_code* cause)>;

    // A run of `job`, of about `sheets` sheets, on `printer` with `setup`; a printer without a
    // duplex unit, once it has printed the fronts of two-sided sheets, has the user turn the
    // stack over `edge` in a message box that names the edge ("확인" goes on with the backs,
    // "취소" ends the job there). Nothing runs and nothing shows until Start.
    CPrintRun(QWidget* owner, QPrinter* printer, int64_t sheets, Job job, SheetSetup setup = {},
              FlipEdge edge = FlipEdge::Long);
    // The same for `copies` copies of the pages `pages` chooses of `list` (PrintAll), turned over
    // the style's edge.
    CPrintRun(QWidget* owner, QPrinter* printer, const PrinterMetrics& metrics,
              const CWordList& list, const PageStyle& style, int32_t copies,
              const CPageRange& pages = {}, SheetSetup setup = {});
    // Cancels a job that was started and waits for its thread, however long a silent print
    // server holds it: Wait first where that matters.
    ~CPrintRun() override;
    CPrintRun(const CPrintRun&) = delete;
    CPrintRun& operator=(const CPrintRun&) = delete;

    // Starts the job on a thread of its own, once. Started: its progress and its questions come
    // over the owner, which takes no input until Ended. NoThread: nothing ran, nothing shows,
    // the owner takes input as before, and Ended never comes.
    RunStart Start();
    // Gives the job up after the sheet in hand; the progress goes at once, Ended follows when
    // the job has withdrawn what it sent. Nothing before Start.
    void Cancel();
    // Waits, at most `limit`, for the job's thread to end; whether it has (never for a run that
    // did not start).
    bool Wait(std::chrono::milliseconds limit);

Q_SIGNALS:
    // The job's end, once, on the owner's thread: its result (a job out of memory tells
    // PrintResult::OutOfMemory) and the system's reason for a Refused one, as PrintAll gives it.
    void Ended(std::optional<PrintResult> result, std::error_code cause);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Work();
    bool AskToTurnStack();
    void ShowProgress(int64_t done, int64_t all);
    void TellSilence();
    void End(std::optional<PrintResult> result, std::error_code cause);

    QWidget* m_owner;
    QPrinter* m_printer;
    int64_t m_sheets;
    Job m_job;
    SheetSetup m_setup;
    FlipEdge m_edge;
    std::unique_ptr<QProgressDialog> m_progress;
    std::unique_ptr<QMessageBox> m_silenceBox;
    QTimer m_silence; // runs on a queue's job, restarted by every word of progress
    std::atomic<bool> m_cancelled = false;
    std::mutex m_mutex;
    std::condition_variable m_workEnded;
    bool m_workDone = false;
    std::thread m_thread;
};

} // namespace saegimteul
