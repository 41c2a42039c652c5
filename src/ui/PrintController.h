// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/PrintJob.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

class QLabel;
class QPrinter;
class QPushButton;
class QWidget;

namespace saegimteul {

struct AppSettings;
struct PrinterMetrics;
class CPrintRun;
class CWordList;
struct PrinterOffsets;

// The dialog's printing: where a job goes, the job itself off the window's thread (CPrintRun,
// with its progress, its cancel and its questions), and how it ended, told in `resultLine` and,
// for a job given up or a PDF file not written (with the system's reason), in a message box over
// `dialog`. From a print's question and save dialog to the job's end `printButton` is disabled;
// it is enabled again then, with the keyboard focus back on it when it had it. Jobs
// take their style, calibration and order of backs from `settings` as they stand at the start.
// A job reads the printer and the list it was given until it has ended: the controller must go
// before them.
class CPrintController final : public QObject
{
    Q_OBJECT

public:
    CPrintController(QWidget& dialog, QPushButton& printButton, QLabel& resultLine,
                     const AppSettings& settings);
    // Cancels a job that runs and waits for it (CPrintRun).
    ~CPrintController() override;
    CPrintController(const CPrintController&) = delete;
    CPrintController& operator=(const CPrintController&) = delete;

    // Prints the pages of `list` that `pages` chooses, once per copy, on `printer` with its
    // settings, as one document; the line names the job after `printerName`. A job of more than
    // 50 sheets (two-sided cards' backs on their fronts' sheets) first asks whether to print
    // them, naming the sheets and the pages, and prints nothing unless the answer is yes. A printer
    // into a PDF file
    // (`toPdfFile`) first asks for the file in the save dialog, suggesting `suggestedPdf`, and
    // prints nothing when the user cancels it.
    void Print(QPrinter& printer, const QString& printerName, bool toPdfFile,
               const PrinterMetrics& metrics, const CWordList& list, int32_t copies,
               const CPageRange& pages, const QString& suggestedPdf);
    // Prints the calibration sheet on `printer` with `offsets`, over `owner`, and returns when it
    // has gone out; its end is told in the line as a job's of two pages is, and a sheet that did
    // not go out, for a reason the job's end does not tell in a box, over `owner`.
    void PrintCalibrationSheet(QWidget& owner, QPrinter& printer, const PrinterMetrics& metrics,
                               const PrinterOffsets& offsets);
    // Clears the line of the last job's end, which tells of the list and choices it printed
    // with; whatever else the line says stays.
    void ForgetResult();
    // Gives up the job that runs; it ends on its own.
    void Cancel();
    // Waits, at most `limit`, for the job that runs to end; whether none runs any more.
    bool Wait(std::chrono::milliseconds limit);

private:
    // What a job's line names: the printer or the file, and how it says the job's end.
    struct Destination
    {
        QString name;
        std::u16string_view sentFormat;
        std::u16string_view notSentFormat;
        bool file; // a PDF file, whose refusal is told in a box with its reason
    };
    std::optional<Destination> ChooseDestination(QPrinter& printer, const QString& printerName,
                                                 bool toPdfFile, const QString& suggestedPdf);
    // The job's calibration (the printer's saved offsets) and the order of its backs.
    SheetSetup JobSetup(const QPrinter& printer) const;
    // The print button usable again, with the focus back where it was at the click.
    void ReleaseButton(bool hadFocus);
    // `printed` says what the job was to print, as the line tells it once sent.
    void End(std::optional<PrintResult> result, std::error_code cause,
             const Destination& destination, const QString& printed, bool hadFocus);

    QWidget& m_dialog;
    QPushButton& m_printButton;
    QLabel& m_resultLine;
    const AppSettings& m_settings;
    // Whether the line tells the last job's end.
    bool m_resultShown = false;
    // The job that runs, or the one that ran last.
    std::unique_ptr<CPrintRun> m_job;
};

} // namespace saegimteul
