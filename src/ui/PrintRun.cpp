// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PrintRun.h"

#include "messages/Messages.h"
#include "print/PrinterMetrics.h"
#include "render/PageStyle.h"
#include "settings/Names.h"
#include "ui/QtText.h"
#include "wordlist/WordList.h"

#include <QCoreApplication>
#include <QInputEvent>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressDialog>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <utility>

namespace saegimteul {

namespace {

// How long a job may be expected to take before its progress shows, and how long a print server
// may stay silent before the user is told.
constexpr int kProgressAfterMs = 1000;
constexpr std::chrono::seconds kSilenceLimit(10);

// Sheets as steps of a progress bar, which counts in int.
int Steps(int64_t sheets)
{
    return int(std::clamp<int64_t>(sheets, 0, INT_MAX));
}

QString ProgressText(int64_t done, int64_t all)
{
    return Tr(kPrintingFormat).arg(done).arg(all);
}

} // namespace

CPrintRun::CPrintRun(QWidget* owner, QPrinter* printer, const PrinterMetrics& metrics,
                     const CWordList& list, const PageStyle& style, int32_t copies,
                     const CPageRange& pages, SheetSetup setup)
    : CPrintRun(
          owner, printer, int64_t(pages.Count(list.PageCount())) * std::max(copies, 0),
          [printer, metrics, &list, style, copies,
           pages](const std::function<bool(int64_t, int64_t)>& progress, const SheetSetup& given,
                  std::error_code* cause) {
              return PrintAll(printer, metrics, list, style, copies, pages, progress,
                              PdfDrawing::Vector, given, cause);
          },
          std::move(setup), style.flipEdge)
{
}

CPrintRun::CPrintRun(QWidget* owner, QPrinter* printer, int64_t sheets, Job job, SheetSetup setup,
                     FlipEdge edge)
    : m_owner(owner), m_printer(printer), m_sheets(sheets), m_job(std::move(job)),
      m_setup(std::move(setup)), m_edge(edge)
{
    // Asked from the job's thread, answered on the window's.
    m_setup.turnStack = [this] {
        bool goOn = false;
        QMetaObject::invokeMethod(
            this, [this] { return AskToTurnStack(); }, Qt::BlockingQueuedConnection, &goOn);
        return goOn && !m_cancelled;
    };
}

CPrintRun::~CPrintRun()
{
    m_cancelled = true;
    if (m_thread.joinable())
        m_thread.join();
}

RunStart CPrintRun::Start()
{
    m_progress = std::make_unique<QProgressDialog>(ProgressText(0, m_sheets), Tr(kCancelText), 0,
                                                   Steps(m_sheets), m_owner);
    m_progress->setWindowTitle(Tr(kProgramName));
    m_progress->setMinimumDuration(kProgressAfterMs);
    // It stays up through the sending after the last sheet, until the job's end.
    m_progress->setAutoReset(false);
    m_progress->setAutoClose(false);
    connect(m_progress.get(), &QProgressDialog::canceled, this, &CPrintRun::Cancel);
    // A PDF file needs no server.
    if (m_printer != nullptr && m_printer->outputFormat() == QPrinter::NativeFormat) {
        m_silence.setInterval(kSilenceLimit);
        connect(&m_silence, &QTimer::timeout, this, &CPrintRun::TellSilence);
        m_silence.start();
    }
    QCoreApplication::instance()->installEventFilter(this);
    try {
        m_thread = std::thread(&CPrintRun::Work, this);
    } catch (const std::system_error&) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_silence.stop();
        m_progress.reset();
        return RunStart::NoThread;
    }
    return RunStart::Started;
}

void CPrintRun::Cancel()
{
    m_cancelled = true;
    if (m_progress)
        m_progress->cancel();
}

bool CPrintRun::Wait(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_workEnded.wait_for(lock, limit, [this] { return m_workDone; });
}

bool CPrintRun::eventFilter(QObject* watched, QEvent* event)
{
    // The job's windows go with a window closed under them, not with one minimised.
    if (watched == m_owner && event->type() == QEvent::Hide && !event->spontaneous()) {
        m_progress->cancel();
        m_silenceBox.reset();
    }
    if (dynamic_cast<QInputEvent*>(event) == nullptr)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && widget->window() == m_owner->window();
}

void CPrintRun::Work()
{
    // The calls queued to this object are dropped if it goes first; it waits for this thread.
    std::error_code cause;
    int64_t shown = -1;
    const PrintResult result = m_job(
        [this, &shown](int64_t done, int64_t all) {
            // The same count again is the job asking while the print server keeps its answer
            // back: no answer, so the silence goes on being told.
            if (done != shown) {
                shown = done;
                QMetaObject::invokeMethod(
                    this, [this, done, all] { ShowProgress(done, all); }, Qt::QueuedConnection);
            }
            return !m_cancelled;
        },
        m_setup, &cause);
    QMetaObject::invokeMethod(
        this, [this, result, cause] { End(result, cause); }, Qt::QueuedConnection);
    {
        const std::lock_guard lock(m_mutex);
        m_workDone = true;
    }
    m_workEnded.notify_all();
}

bool CPrintRun::AskToTurnStack()
{
    if (m_cancelled)
        return false;
    // Which side faces up depends on the tray's path, which the program cannot know: it says how
    // the stack is turned and leaves the rest to the calibration sheet.
    const QString text =
        QStringList{Tr(kFrontsPrintedText),
                    Tr(m_edge == FlipEdge::Short ? kTurnStackShortText : kTurnStackLongText),
                    Tr(kTurnStackNote)}
            .join(u'\n');
    QMessageBox box(QMessageBox::NoIcon, Tr(kProgramName), text,
                    QMessageBox::Ok | QMessageBox::Cancel, m_owner);
    return box.exec() == QMessageBox::Ok;
}

void CPrintRun::ShowProgress(int64_t done, int64_t all)
{
    if (m_silence.isActive())
        m_silence.start();
    m_silenceBox.reset();
    // A cancelled progress dialog would show itself again.
    if (m_cancelled)
        return;
    m_progress->setMaximum(Steps(all));
    m_progress->setValue(Steps(done));
    m_progress->setLabelText(ProgressText(done, all));
}

void CPrintRun::TellSilence()
{
    if (m_silenceBox && m_silenceBox->isVisible())
        return;
    // Beside the progress, not over it, so that the job can still be cancelled; told again after
    // another while of silence once dismissed.
    m_silenceBox = std::make_unique<QMessageBox>(QMessageBox::NoIcon, Tr(kProgramName),
                                                 Tr(kPrintServerSilent), QMessageBox::Ok, m_owner);
    m_silenceBox->setWindowModality(Qt::NonModal);
    m_silenceBox->show();
}

void CPrintRun::End(std::optional<PrintResult> result, std::error_code cause)
{
    m_silence.stop();
    m_silenceBox.reset();
    // Hidden for good: only a cancelled progress dialog stops its own timer that shows it.
    m_progress->cancel();
    QCoreApplication::instance()->removeEventFilter(this);
    Q_EMIT Ended(result, cause);
}

} // namespace saegimteul
