// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PrintController.h"

#include "messages/Messages.h"
#include "print/PrinterMetrics.h"
#include "render/PageStyle.h"
#include "settings/AppSettings.h"
#include "settings/PrinterOffsets.h"
#include "ui/PrintRun.h"
#include "ui/ProgramMessage.h"
#include "ui/QtText.h"
#include "wordlist/WordList.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <functional>
#include <new>

namespace saegimteul {

using namespace Qt::StringLiterals;

namespace {

// The calibration sheet's two sides.
constexpr int64_t kCalibrationSheets = 2;

// The most sheets a click prints without asking: a class's set.
constexpr int64_t kSheetsUnasked = 50;

// "n장(m쪽)": `sheets` sheets, each of two pages when `twoSided`.
QString SheetsAndPages(int64_t sheets, bool twoSided)
{
    return Tr(kSheetsAndPagesFormat)
        .arg(GroupedNumber(sheets))
        .arg(GroupedNumber(twoSided ? 2 * sheets : sheets));
}

} // namespace

CPrintController::CPrintController(QWidget& dialog, QPushButton& printButton, QLabel& resultLine,
                                   const AppSettings& settings)
    : m_dialog(dialog), m_printButton(printButton), m_resultLine(resultLine), m_settings(settings)
{
}

CPrintController::~CPrintController() = default;

void CPrintController::Print(QPrinter& printer, const QString& printerName, bool toPdfFile,
                             const PrinterMetrics& metrics, const CWordList& list, int32_t copies,
                             const CPageRange& pages, const QString& suggestedPdf)
{
    // One job a click: the button takes none while the question and the save dialog are open
    // either, whose event loops would hand it one.
    const bool hadFocus = m_printButton.hasFocus();
    m_printButton.setEnabled(false);
    // A back goes on its front's sheet, as a duplex unit or the stack turned over prints it.
    const int64_t sheets = int64_t(pages.Count(list.PageCount())) * copies;
    const bool twoSided = StyleFromSettings(m_settings).content == PrintContent::TwoSided;
    if (sheets > kSheetsUnasked &&
        !AskProgramQuestion(Tr(kManySheetsFormat).arg(SheetsAndPages(sheets, twoSided)),
                            &m_dialog)) {
        ReleaseButton(hadFocus);
        return;
    }
    // What the job is, told when it has ended, one number where sheets and pages are the same;
    // nothing goes out when no file was named.
    const QString printed =
        twoSided ? SheetsAndPages(sheets, true) : Tr(kPagesFormat).arg(GroupedNumber(sheets));
    const std::optional<Destination> destination =
        ChooseDestination(printer, printerName, toPdfFile, suggestedPdf);
    if (!destination) {
        ReleaseButton(hadFocus);
        return;
    }
    m_job.reset();
    RunStart start = RunStart::NoThread;
    try {
        m_job = std::make_unique<CPrintRun>(&m_dialog, &printer, metrics, list,
                                            StyleFromSettings(m_settings), copies, pages,
                                            JobSetup(printer));
        start = m_job->Start();
    } catch (const std::bad_alloc&) {
        // Told as a job without a thread is.
    }
    if (start != RunStart::Started) {
        // No memory or no thread for the job: told as its end.
        m_job.reset();
        End(std::nullopt, {}, *destination, printed, hadFocus);
        return;
    }
    connect(m_job.get(), &CPrintRun::Ended, this,
            [this, destination = *destination, printed, hadFocus](std::optional<PrintResult> result,
                                                                  std::error_code cause) {
                End(result, cause, destination, printed, hadFocus);
            });
}

std::optional<CPrintController::Destination>
CPrintController::ChooseDestination(QPrinter& printer, const QString& printerName, bool toPdfFile,
                                    const QString& suggestedPdf)
{
    if (!toPdfFile) {
        return Destination{printerName, kSentFormat, kNotSentFormat, false};
    }
    QFileDialog save(&m_dialog, Tr(kPdfEntry));
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.setNameFilter(Tr(kPdfFilter));
    save.setDefaultSuffix(u"pdf"_s);
    save.selectFile(suggestedPdf);
    if (save.exec() != QDialog::Accepted || save.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = save.selectedFiles().constFirst();
    printer.setOutputFileName(path);
    return Destination{QDir::toNativeSeparators(path), kWrittenFormat, kNotWrittenFormat, true};
}

void CPrintController::PrintCalibrationSheet(QWidget& owner, QPrinter& printer,
                                             const PrinterMetrics& metrics,
                                             const PrinterOffsets& offsets)
{
    SheetSetup setup = JobSetup(printer);
    setup.offsets = offsets;
    const FlipEdge edge = StyleFromSettings(m_settings).flipEdge;
    std::optional<PrintResult> result;
    {
        // The sheet's two sides, over the calibration, which waits for it.
        CPrintRun run(
            &owner, &printer, kCalibrationSheets,
            [&printer, metrics, edge](const std::function<bool(int64_t, int64_t)>& progress,
                                      const SheetSetup& given, std::error_code* cause) {
                return saegimteul::PrintCalibrationSheet(&printer, metrics, edge, progress,
                                                         PdfDrawing::Vector, given, cause);
            },
            setup, edge);
        QEventLoop ended;
        connect(&run, &CPrintRun::Ended, &ended, [&](std::optional<PrintResult> end) {
            result = end;
            ended.quit();
        });
        // A sheet without a thread to print it ends as a job without one.
        if (run.Start() == RunStart::Started)
            ended.exec();
    }
    // Told in the line as any job's end, and as its reason where the job's end has one; else the
    // calibration, over which the line may be hidden, says that the sheet did not go out.
    End(result, {}, Destination{printer.printerName(), kSentFormat, kNotSentFormat, false},
        SheetsAndPages(1, true), false);
    const bool toldWhy = !result || !PrintResultMessage(*result).empty();
    if (result != PrintResult::Sent && result != PrintResult::Cancelled && !toldWhy) {
        ShowProgramMessage(Tr(kCalibrationNotSent), &owner);
    }
}

SheetSetup CPrintController::JobSetup(const QPrinter& printer) const
{
    SheetSetup setup;
    // A PDF file has no sheets to line up.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        setup.offsets.Load(printer.printerName().toStdU16String());
    setup.backsReversed = m_settings.backsReversed != 0;
    return setup;
}

void CPrintController::ReleaseButton(bool hadFocus)
{
    m_printButton.setEnabled(true);
    if (hadFocus)
        m_printButton.setFocus();
}

void CPrintController::End(std::optional<PrintResult> result, std::error_code cause,
                           const Destination& destination, const QString& printed, bool hadFocus)
{
    ReleaseButton(hadFocus);

    if (result == PrintResult::Sent) {
        m_resultLine.setText(Tr(destination.sentFormat).arg(printed, destination.name));
    } else if (result == PrintResult::NothingToPrint) {
        m_resultLine.setText(Tr(kNothingSent));
    } else if (result == PrintResult::Cancelled) {
        m_resultLine.setText(Tr(kPrintCancelled));
    } else {
        m_resultLine.setText(Tr(destination.notSentFormat).arg(destination.name));
    }
    m_resultShown = true;
    // A file the system did not let be written says why, so that another place can be chosen.
    if (result == PrintResult::Refused && destination.file) {
        QString told = m_resultLine.text();
        if (cause)
            told += QLatin1Char('\n') + QString::fromLocal8Bit(cause.message());
        ShowProgramMessage(told, &m_dialog);
        return;
    }
    // None: the job had no memory or no thread to start with.
    const std::u16string_view message =
        result ? PrintResultMessage(*result) : std::u16string_view(kPrintOutOfMemory);
    if (!message.empty()) {
        ShowProgramMessage(Tr(message), &m_dialog);
    }
}

void CPrintController::ForgetResult()
{
    if (!m_resultShown)
        return;
    m_resultShown = false;
    m_resultLine.clear();
}

void CPrintController::Cancel()
{
    if (m_job)
        m_job->Cancel();
}

bool CPrintController::Wait(std::chrono::milliseconds limit)
{
    return !m_job || m_job->Wait(limit);
}

} // namespace saegimteul
