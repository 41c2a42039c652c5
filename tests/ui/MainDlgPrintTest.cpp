// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's printing steps on a real printer: the printer choice, its settings, its page and
// the print button, against the cups-pdf queue of the tests' own CUPS server
// (tests/print/cups-fixture.sh) and two queues that this test adds beside it, one on US Letter and
// one whose driver prints on both sides. What the queue prints is read back with poppler; what its
// jobs were asked for, and what became of a cancelled one, from CUPS.

#include "messages/Messages.h"
#include "print/DeviceSettings.h"
#include "print/PrinterMetrics.h"
#include "render/Fonts.h"
#include "settings/AppSettings.h"
#include "settings/PrinterOffsets.h"
#include "support/AllocationFailure.h"
#include "support/CupsQueues.h"
#include "support/Dialog.h"
#include "support/Printing.h"
#include "ui/MainDlg.h"
#include "ui/PrinterOptionsDlg.h"
#include "ui/QtText.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cups/cups.h>
#include <functional>
#include <memory>
#include <optional>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

QString Env(const char* name)
{
    return qEnvironmentVariable(name);
}

// The state of this user's job `id` on `queue`, from CUPS itself; 0 when it has no such job.
int JobState(const QString& queue, int id)
{
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 1, CUPS_WHICHJOBS_ALL);
    int state = 0;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == id)
            state = jobs[i].state;
    }
    cupsFreeJobs(count, jobs);
    return state;
}

// The newest job id of this user's on `queue`, 0 for none.
int NewestJob(const QString& queue)
{
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 1, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return newest;
}

// The queue disabled while in scope: it takes jobs and holds them, printing none, so that what
// becomes of a job there does not race the printer.
class CHeldQueue
{
public:
    explicit CHeldQueue(const QString& queue) : m_queue(queue)
    {
        m_held = RunTool(u"cupsdisable"_s, {m_queue}).has_value();
    }
    ~CHeldQueue() { RunTool(u"cupsenable"_s, {m_queue}); }
    CHeldQueue(const CHeldQueue&) = delete;
    CHeldQueue& operator=(const CHeldQueue&) = delete;
    bool Held() const { return m_held; }

private:
    QString m_queue;
    bool m_held = false;
};

// The tests' print server, stopped with SIGSTOP while in scope: alive but silent.
class CSilentServer
{
public:
    CSilentServer()
    {
        QFile pidText(QFileInfo(Env("CUPS_SERVER")).dir().filePath(u"cupsd.pid"_s));
        if (pidText.open(QIODevice::ReadOnly))
            m_pid = pid_t(pidText.readAll().trimmed().toInt());
    }
    ~CSilentServer() { Resume(); }
    CSilentServer(const CSilentServer&) = delete;
    CSilentServer& operator=(const CSilentServer&) = delete;

    bool Known() const { return m_pid > 0; }
    bool Stop() { return m_stopped = ::kill(m_pid, SIGSTOP) == 0; }
    void Resume()
    {
        if (m_stopped)
            ::kill(m_pid, SIGCONT);
        m_stopped = false;
    }

private:
    pid_t m_pid = 0;
    bool m_stopped = false;
};

// What the user does in the printer's settings before closing them.
using SettingsEdit = std::function<void(CPrinterOptionsDlg&)>;

// Presses the settings button and, once the printer's settings are open, does `edit` there and
// presses OK or Cancel; whether they opened.
bool EditSettings(const QWidget& dialog, const SettingsEdit& edit,
                  QDialogButtonBox::StandardButton close)
{
    bool opened = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* settings = qobject_cast<CPrinterOptionsDlg*>(QApplication::activeModalWidget());
        if (settings == nullptr || !settings->isVisible()) {
            return;
        }
        poll.stop();
        opened = true;
        edit(*settings);
        QTest::mouseClick(settings->findChild<QDialogButtonBox*>()->button(close), Qt::LeftButton);
        // A failed check in `edit` leaves the settings open; they must not block the test.
        if (settings->isVisible()) {
            settings->reject();
        }
    });
    poll.start();
    Click(dialog, u"printerSetupButton"_s);
    return opened;
}

// Picks the entry of `choice` in the settings whose value is `value`.
void ChooseValue(const CPrinterOptionsDlg& settings, const QString& choice, const QVariant& value)
{
    auto* values = Control<QComboBox>(settings, choice);
    QVERIFY(values != nullptr);
    const int index = values->findData(value);
    QVERIFY2(index >= 0, qPrintable(choice + u" offers no "_s + value.toString()));
    Choose(values, index);
}

// The value the entry chosen in `choice` stands for.
QString ChosenValue(const CPrinterOptionsDlg& settings, const QString& choice)
{
    const auto* values = settings.findChild<QComboBox*>(choice);
    return values != nullptr ? values->currentData().toString() : u"(no %1)"_s.arg(choice);
}

} // namespace

class MainDlgPrintTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;
    QString m_queue;  // the fixture's queue, the default printer
    QString m_out;    // where it writes its PDF files
    QString m_letter; // a second queue, on US Letter paper, that is never printed to
    std::unique_ptr<CTwoSidedQueue> m_twoSided; // a third, printing into m_out too
    QString m_data;                             // the data folder: a list of two pages
    QString m_damaged;                          // a list without cards, beside it
    QString m_long;                             // a data folder of its own: a list of twenty pages

    // Every job the queue has had, finished or not; −1 when the server cannot be asked.
    int JobCount() const
    {
        const std::optional<QString> jobs =
            RunTool(u"lpstat"_s, {u"-W"_s, u"all"_s, u"-o"_s, m_queue});
        return jobs ? int(jobs->split(u'\n', Qt::SkipEmptyParts).size()) : -1;
    }

    // Waits, at most two minutes, until `queue` (by default the fixture's) has no job left and one
    // PDF file has been written; that file, or nothing when none came.
    QString WaitForOutput(QString queue = {}) const
    {
        if (queue.isEmpty()) {
            queue = m_queue;
        }
        const QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            const QStringList files = QDir(m_out).entryList({u"*.pdf"_s}, QDir::Files);
            if (RunTool(u"lpstat"_s, {u"-o"_s, queue}).value_or(u"?"_s).trimmed().isEmpty() &&
                files.size() == 1) {
                return QDir(m_out).filePath(files.first());
            }
            QThread::msleep(100);
        }
        return {};
    }

    // The printers listed, which a busy print server may answer with only after the window shows.
    static void WaitForPrinters(const QWidget& dialog)
    {
        QTRY_VERIFY_WITH_TIMEOUT(Combo(dialog, u"printerCombo"_s)->count() > 1, 30000);
    }

    void ClearOutput() const
    {
        for (const QString& file : QDir(m_out).entryList(QDir::Files)) {
            QVERIFY(QDir(m_out).remove(file));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QFile unavailable(Env("SAEGIMTEUL_TEST_PRINTER_UNAVAILABLE"));
        if (unavailable.open(QIODevice::ReadOnly)) {
            QSKIP(unavailable.readAll().trimmed().constData());
        }
        m_queue = Env("SAEGIMTEUL_TEST_PRINTER");
        m_out = Env("SAEGIMTEUL_TEST_PRINTER_OUT");
        QVERIFY2(!m_queue.isEmpty() && !m_out.isEmpty(),
                 "run through ctest, which starts the tests' CUPS server (print.cups_start)");
        QVERIFY(m_home.SetUp());

        // The second queue takes the first one's driver, with another paper.
        m_letter = m_queue + u"-letter"_s;
        const QString ppd = QFileInfo(m_out).dir().filePath(u"etc/ppd/%1.ppd"_s.arg(m_queue));
        QVERIFY(
            RunTool(u"lpadmin"_s, {u"-p"_s, m_letter, u"-E"_s, u"-v"_s, u"cups-pdf:/"_s + m_letter,
                                   u"-P"_s, ppd, u"-o"_s, u"PageSize=Letter"_s}));
        m_twoSided = std::make_unique<CTwoSidedQueue>(m_queue);
        QVERIFY(!m_twoSided->Name().isEmpty());

        m_data = m_home.MakeData(u"data"_s, {{u"two-pages.txt"_s, 51}});
        m_long = m_home.MakeData(u"long"_s, {{u"twenty-pages.txt"_s, 1000}});
        m_damaged = m_home.FilePath(u"damaged.txt"_s);
        WriteFile(m_damaged, "[other]\n天 하늘\n");
    }

    void cleanupTestCase()
    {
        if (!m_letter.isEmpty()) {
            RunTool(u"lpadmin"_s, {u"-x"_s, m_letter});
        }
        m_twoSided.reset();
    }

    // The default printer is selected, held with its own settings at its own resolution, and
    // its page is read. The PDF entry comes after the printers.
    void theDefaultPrinterIsSelectedWithItsPage()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        QComboBox* printers = Combo(dialog, u"printerCombo"_s);
        QVERIFY(printers->findText(m_queue) >= 0 && printers->findText(m_letter) >= 0);
        QCOMPARE(printers->findText(u"PDF 파일로 저장"_s), printers->count() - 1);
        QCOMPARE(printers->currentText(), m_queue);
        QCOMPARE(dialog.PrinterName(), m_queue);
        QVERIFY(dialog.Printer() != nullptr);
        QCOMPARE(dialog.Printer()->printerName(), m_queue);
        // cups-pdf offers 150 to 2400 dpi; the finest up to 600 is taken.
        QCOMPARE(dialog.Printer()->resolution(), 600);

        // An A4 sheet (595 × 842 points) at 600 dpi; cups-pdf prints to its edges.
        const PrinterMetrics& metrics = dialog.Metrics();
        QCOMPARE(QSize(metrics.physicalWidth, metrics.physicalHeight), QSize(4958, 7017));
        QCOMPARE(QSize(metrics.widthMm, metrics.heightMm), QSize(210, 297));
        QCOMPARE(QPoint(metrics.offsetX, metrics.offsetY), QPoint(0, 0));
        QCOMPARE(metrics, ReadMetrics(MakePrinter(m_queue).get()));

        // The PDF entry holds a PDF printer of its own; the queue again, the queue's own.
        Choose(printers, printers->count() - 1);
        QCOMPARE(dialog.Printer()->outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(dialog.Metrics(), ReadMetrics(MakePdfPrinter(u"x.pdf"_s, 600).get()));
        Choose(printers, printers->findText(m_queue));
        QCOMPARE(dialog.Printer()->outputFormat(), QPrinter::NativeFormat);
        QCOMPARE(dialog.Printer()->printerName(), m_queue);
        QCOMPARE(dialog.Metrics(), metrics);
    }

    // "보정" opens the calibration of the printer selected, which keeps its offsets under its own
    // name; the PDF entry has none.
    void calibrationIsTheSelectedPrintersOwn()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        auto* calibrate = Control<QPushButton>(dialog, u"calibrate"_s);
        QVERIFY(calibrate != nullptr);
        QCOMPARE(calibrate->text(), u"보정"_s);
        QComboBox* printers = Combo(dialog, u"printerCombo"_s);
        const struct
        {
            QString printer;
            double frontX;
        } calibrations[] = {{m_queue, 1.2}, {m_letter, -3.4}};
        for (const auto& calibration : calibrations) {
            Choose(printers, printers->findText(calibration.printer));
            QVERIFY(calibrate->isEnabled());
            QString title;
            const SeenBox seen =
                RunDismissingBoxes([&] { QTest::mouseClick(calibrate, Qt::LeftButton); }, {},
                                   [&](QDialog* shown) {
                                       title = shown->windowTitle();
                                       Control<QLineEdit>(*shown, u"frontOffsetX"_s)
                                           ->setText(QString::number(calibration.frontX));
                                       shown->accept();
                                   });
            QCOMPARE(seen.otherDialogs, 1);
            QCOMPARE(title, u"프린터 보정 - %1"_s.arg(calibration.printer));
        }
        for (const auto& calibration : calibrations) {
            PrinterOffsets stored;
            stored.Load(calibration.printer.toStdU16String());
            QCOMPARE(stored.Millimetres(PrinterOffsets::FrontX), calibration.frontX);
        }
        Choose(printers, printers->count() - 1);
        QVERIFY(!calibrate->isEnabled());
    }

    // The calibration prints its sheet, front and back, with the offsets as typed, and stays
    // open; cancelled then, it keeps nothing of them.
    void calibrationPrintsItsSheet()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        QComboBox* printers = Combo(dialog, u"printerCombo"_s);
        const QString queue = m_twoSided->Name();
        Choose(printers, printers->findText(queue));
        ClearOutput();
        bool stayedOpen = false;
        const SeenBox seen = RunDismissingBoxes(
            [&] { QTest::mouseClick(Control<QPushButton>(dialog, u"calibrate"_s), Qt::LeftButton); },
            {},
            [&](QDialog* shown) {
                Control<QLineEdit>(*shown, u"frontOffsetX"_s)->setText(u"2.5"_s);
                QTest::mouseClick(Control<QPushButton>(*shown, u"printCalibration"_s),
                                  Qt::LeftButton);
                stayedOpen = shown->isVisible();
                shown->reject();
            });
        QCOMPARE(seen.count, 0);
        QVERIFY(stayedOpen);
        const QString pdf = WaitForOutput(queue);
        QVERIFY2(!pdf.isEmpty(), "the queue wrote no file");
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 2);
        QCOMPARE(JobAttributes(NewestJob(queue)).value(u"sides"_s),
                 u"two-sided-long-edge"_s);
        PrinterOffsets stored;
        stored.Load(queue.toStdU16String());
        QCOMPARE(stored.Millimetres(PrinterOffsets::FrontX), 0.0);
    }

    // The settings edit the held printer and the page is read again; choosing another printer
    // and then the first again drops what was set.
    void theSettingsEditThePrinterAndAPrinterChangeDropsThem()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        const PrinterMetrics portrait = dialog.Metrics();
        const int renders = dialog.PreviewRenderCount();

        // The user turns the sheet to landscape and accepts.
        QString title;
        QString shownOrientation;
        QVERIFY(EditSettings(
            dialog,
            [&](CPrinterOptionsDlg& options) {
                title = options.windowTitle();
                shownOrientation = Control<QComboBox>(options, u"orientation"_s)->currentText();
                ChooseValue(options, u"orientation"_s, int(QPageLayout::Landscape));
            },
            QDialogButtonBox::Ok));
        QCOMPARE(title, u"프린터 설정 - %1"_s.arg(m_queue));
        QCOMPARE(shownOrientation, u"세로"_s);
        QCOMPARE(dialog.Printer()->pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(QSize(dialog.Metrics().physicalWidth, dialog.Metrics().physicalHeight),
                 QSize(portrait.physicalHeight, portrait.physicalWidth));
        QCOMPARE(dialog.PrinterName(), m_queue);

        QComboBox* printers = Combo(dialog, u"printerCombo"_s);
        Choose(printers, printers->findText(m_letter));
        QCOMPARE(dialog.PrinterName(), m_letter);
        QCOMPARE(dialog.Printer()->printerName(), m_letter);
        // US Letter, 612 × 792 points, at 600 dpi.
        QCOMPARE(QSize(dialog.Metrics().physicalWidth, dialog.Metrics().physicalHeight),
                 QSize(5100, 6600));

        Choose(printers, printers->findText(m_queue));
        QCOMPARE(dialog.PrinterName(), m_queue);
        QCOMPARE(dialog.Printer()->pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(dialog.Metrics(), portrait);
        QCOMPARE(dialog.PreviewRenderCount(), renders);
    }

    // Two-sided printing, a tray and an option of the driver's own, chosen in the settings, go
    // with every job while the printer stays selected, and so does the paper; settings left with
    // Cancel change none of it; another printer and back starts from the printer's own.
    void theChosenOptionsReachTheJobAndCancelKeepsThem()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        QComboBox* printers = Combo(dialog, u"printerCombo"_s);
        const QString queue = m_twoSided->Name();
        Choose(printers, printers->findText(queue));
        // Prints once and returns what CUPS holds of the job.
        auto print = [&] {
            ClearOutput();
            const SeenBox seen = RunDismissingBoxes([&] { PrintAndWait(dialog); });
            const QString pdf = WaitForOutput(queue);
            return seen.count == 0 && !pdf.isEmpty() ? JobAttributes(NewestJob(queue))
                                                     : QMap<QString, QString>();
        };
        const QMap<QString, QString> plain = print();
        QCOMPARE(plain.value(u"sides"_s), u"one-sided"_s);
        QCOMPARE(plain.value(u"media"_s), u"A4"_s);
        QVERIFY(!plain.contains(u"TonerSave"_s) && !plain.contains(u"media-source"_s));

        QStringList sidesShown;
        QVERIFY(EditSettings(
            dialog,
            [&](CPrinterOptionsDlg& options) {
                const auto* sides = Control<QComboBox>(options, u"sides"_s);
                for (int i = 0; sides != nullptr && i < sides->count(); ++i) {
                    sidesShown.append(sides->itemText(i));
                }
                ChooseValue(options, u"sides"_s, u"two-sided-long-edge"_s);
                ChooseValue(options, u"media-source"_s, u"manual"_s);
                ChooseValue(options, u"TonerSave"_s, u"True"_s);
                Choose(Control<QComboBox>(options, u"paper"_s), 1);
            },
            QDialogButtonBox::Ok));
        QCOMPARE(sidesShown, (QStringList{u"단면"_s, u"양면 (긴 쪽으로 넘김)"_s,
                                          u"양면 (짧은 쪽으로 넘김)"_s}));
        // US Letter at 600 dpi, less the driver's 12-point margins.
        QCOMPARE(QSize(dialog.Metrics().physicalWidth, dialog.Metrics().physicalHeight),
                 QSize(5100, 6600));
        QCOMPARE(QPoint(dialog.Metrics().offsetX, dialog.Metrics().offsetY), QPoint(100, 100));
        const QMap<QString, QString> chosen = print();
        QCOMPARE(chosen.value(u"sides"_s), u"two-sided-long-edge"_s);
        QCOMPARE(chosen.value(u"media-source"_s), u"manual"_s);
        // CUPS keeps the driver's True and False as an IPP boolean.
        QCOMPARE(chosen.value(u"TonerSave"_s), u"true"_s);
        QCOMPARE(chosen.value(u"media"_s), u"Letter"_s);

        // Opened again, the settings show what was chosen; the user changes everything back and
        // cancels.
        QStringList shown;
        QVERIFY(EditSettings(
            dialog,
            [&](CPrinterOptionsDlg& options) {
                for (const QString& choice : {u"sides"_s, u"media-source"_s, u"TonerSave"_s}) {
                    shown.append(ChosenValue(options, choice));
                }
                shown.append(Control<QComboBox>(options, u"paper"_s)->currentText());
                ChooseValue(options, u"sides"_s, u"one-sided"_s);
                ChooseValue(options, u"TonerSave"_s, u"False"_s);
                Choose(Control<QComboBox>(options, u"paper"_s), 0);
                ChooseValue(options, u"orientation"_s, int(QPageLayout::Landscape));
            },
            QDialogButtonBox::Cancel));
        QCOMPARE(shown,
                 (QStringList{u"two-sided-long-edge"_s, u"manual"_s, u"True"_s, u"US Letter"_s}));
        QCOMPARE(dialog.Printer()->pageLayout().orientation(), QPageLayout::Portrait);
        QCOMPARE(QSize(dialog.Metrics().physicalWidth, dialog.Metrics().physicalHeight),
                 QSize(5100, 6600));
        const QMap<QString, QString> afterCancel = print();
        for (const QString& name : {u"sides"_s, u"media-source"_s, u"TonerSave"_s, u"media"_s}) {
            QCOMPARE(afterCancel.value(name), chosen.value(name));
        }

        Choose(printers, printers->findText(m_queue));
        Choose(printers, printers->findText(queue));
        shown.clear();
        QVERIFY(EditSettings(
            dialog,
            [&](CPrinterOptionsDlg& options) {
                for (const QString& choice : {u"sides"_s, u"media-source"_s, u"TonerSave"_s}) {
                    shown.append(ChosenValue(options, choice));
                }
            },
            QDialogButtonBox::Cancel));
        // The tray the printer names no default for starts on the printer's default entry.
        QCOMPARE(shown, (QStringList{u"one-sided"_s, QString(), u"False"_s}));
        const QMap<QString, QString> own = print();
        QCOMPARE(own.value(u"sides"_s), u"one-sided"_s);
        QVERIFY(!own.contains(u"TonerSave"_s) && !own.contains(u"media-source"_s));
    }

    // The printer's settings come from the print server: one alive but silent (stopped with
    // SIGSTOP) opens none, and after a while the user is told; the printer keeps what it held.
    void aSilentServerOpensNoSettings()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        QVERIFY(dialog.Printer() != nullptr);
        const PrinterMetrics metrics = dialog.Metrics();

        const QString pidFile = QFileInfo(Env("CUPS_SERVER")).dir().filePath(u"cupsd.pid"_s);
        QFile pidText(pidFile);
        QVERIFY2(pidText.open(QIODevice::ReadOnly), "the fixture recorded no cupsd pid");
        const pid_t cupsd = pid_t(pidText.readAll().trimmed().toInt());
        QVERIFY(cupsd > 0);
        QCOMPARE(::kill(cupsd, SIGSTOP), 0);
        const SeenBox seen = RunDismissingBoxes([&] { Click(dialog, u"printerSetupButton"_s); });
        QCOMPARE(::kill(cupsd, SIGCONT), 0);
        VerifyProgramMessage(seen, &dialog, u"인쇄 서버에서 프린터 설정을 읽지 못했습니다"_s);
        QCOMPARE(seen.otherDialogs, 0);
        QCOMPARE(dialog.Metrics(), metrics);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // 3 copies of a 2-page list go out as one document of six pages.
    void printSendsEveryPageOfEveryCopy()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 2"_s);
        ClearOutput();
        const int jobs = JobCount();
        QVERIFY(jobs >= 0);

        Choose(Combo(dialog, u"copiesCombo"_s), 2);
        const SeenBox seen = RunDismissingBoxes([&] { PrintAndWait(dialog); });
        QCOMPARE(seen.count, 0);
        const QString pdf = WaitForOutput();
        QVERIFY2(!pdf.isEmpty(), "the queue wrote no file");
        QCOMPARE(JobCount(), jobs + 1);
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 6);
        // Beside the button, what went where.
        QCOMPARE(Control<QLabel>(dialog, u"printLine"_s)->text(),
                 u"6쪽을 %1(으)로 보냈습니다"_s.arg(m_queue));
    }

    // Two-sided cards on a queue without a duplex unit: the fronts go out as one job, the user is
    // asked to turn the stack over, and the backs follow as a second job of as many sheets.
    void twoSidedCardsOnAOneSidedPrinterHaveTheStackTurned()
    {
        AppSettings settings;
        settings.toPrint = 3;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        ClearOutput();
        const int jobs = JobCount();
        QVERIFY(jobs >= 0);

        const SeenBox seen = RunDismissingBoxes([&] { PrintAndWait(dialog); });
        QCOMPARE(seen.count, 1);
        QVERIFY2(seen.text.contains(Text(kTurnStackLongText)), qPrintable(seen.text));
        QCOMPARE(seen.parent, &dialog);
        QTRY_VERIFY_WITH_TIMEOUT(
            QDir(m_out).entryList({u"*.pdf"_s}, QDir::Files).size() == 2 &&
                RunTool(u"lpstat"_s, {u"-o"_s, m_queue}).value_or(u"?"_s).trimmed().isEmpty(),
            120000);
        QCOMPARE(JobCount(), jobs + 2);
        for (const QString& file : QDir(m_out).entryList({u"*.pdf"_s}, QDir::Files))
            QCOMPARE(PdfPageCount(QDir(m_out).filePath(file)).value_or(-1), 2);
    }

    // On a queue with a duplex unit the same cards go out as one job, each front followed by its
    // back, printed on both sides turned over the long edge.
    void twoSidedCardsOnADuplexPrinterGoOutAsOneJob()
    {
        AppSettings settings;
        settings.toPrint = 3;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        QComboBox* printers = Combo(dialog, u"printerCombo"_s);
        const QString queue = m_twoSided->Name();
        Choose(printers, printers->findText(queue));
        ClearOutput();

        const SeenBox seen = RunDismissingBoxes([&] { PrintAndWait(dialog); });
        QCOMPARE(seen.count, 0);
        const QString pdf = WaitForOutput(queue);
        QVERIFY2(!pdf.isEmpty(), "the queue wrote no file");
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 4);
        QCOMPARE(JobAttributes(NewestJob(queue)).value(u"sides"_s),
                 u"two-sided-long-edge"_s);
    }

    // A typed number of copies beyond the entries, a class of 30: 60 sheets of the 2-page list,
    // asked about first and printed at the answer "예". Clicks on the print button meanwhile start
    // no second job.
    void typedCopiesPrintOnceHoweverOftenTheButtonIsClicked()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        ClearOutput();
        const int jobs = JobCount();
        QVERIFY(jobs >= 0);

        QComboBox* copies = Combo(dialog, u"copiesCombo"_s);
        QVERIFY(copies->isEditable());
        copies->lineEdit()->selectAll();
        QTest::keyClicks(copies->lineEdit(), u"30"_s);
        QCOMPARE(copies->currentText(), u"30"_s);
        QCOMPARE(copies->count(), 10);
        // Typing past what a class needs is refused.
        copies->lineEdit()->selectAll();
        QTest::keyClicks(copies->lineEdit(), u"1000"_s);
        QCOMPARE(copies->currentText(), u"100"_s);
        copies->lineEdit()->selectAll();
        QTest::keyClicks(copies->lineEdit(), u"30"_s);

        // Two more clicks wait in the queue, as a user's impatient ones would: they come while the
        // question or the job holds the window, before the job's end can, since that is queued
        // later.
        QPushButton* print = Control<QPushButton>(dialog, u"printButton"_s);
        const QPoint centre = print->rect().center();
        for (int i = 0; i < 2; ++i) {
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QCoreApplication::postEvent(
                    print, new QMouseEvent(
                               type, centre, print->mapToGlobal(centre), Qt::LeftButton,
                               type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                               Qt::NoModifier));
            }
        }
        const SeenBox seen = RunDismissingBoxes([&] { PrintAndWait(dialog); }, AnswerYes);
        QCoreApplication::processEvents();
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.text, u"60장(60쪽)을 인쇄할까요?"_s);
        QVERIFY(print->isEnabled());
        const QString pdf = WaitForOutput();
        QVERIFY2(!pdf.isEmpty(), "the queue wrote no file");
        QCOMPARE(JobCount(), jobs + 1);
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 60);
    }

    // After a failed load the list has no cards: the print button sends nothing and says so.
    void afterAFailedLoadNothingPrints()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        const SeenBox failure =
            RunDismissingBoxes([&] { dialog.LoadWordList(m_damaged.toStdString()); });
        QCOMPARE(failure.count, 1);
        QCOMPARE(PageCountText(dialog), QString());
        const int jobs = JobCount();
        QVERIFY(jobs >= 0);

        const SeenBox seen = RunDismissingBoxes([&] { Click(dialog, u"printButton"_s); });
        VerifyProgramMessage(seen, &dialog, u"불러온 단어 목록이 없어 인쇄할 수 없습니다"_s);
        QCOMPARE(JobCount(), jobs);
    }

    // A print server alive but silent (stopped with SIGSTOP) holds nothing up: the dialog shows
    // with the PDF entry alone, selected, and, after a while, says that the server does not
    // answer; once it answers again, its printers come before that entry, the default selected,
    // unless the user has chosen meanwhile.
    void aSilentServerHoldsTheDialogUpNot()
    {
        const QString pidFile = QFileInfo(Env("CUPS_SERVER")).dir().filePath(u"cupsd.pid"_s);
        QFile pidText(pidFile);
        QVERIFY2(pidText.open(QIODevice::ReadOnly), "the fixture recorded no cupsd pid");
        const pid_t cupsd = pid_t(pidText.readAll().trimmed().toInt());
        QVERIFY(cupsd > 0);
        QCOMPARE(::kill(cupsd, SIGSTOP), 0);
        struct Resume
        {
            pid_t pid;
            ~Resume() { ::kill(pid, SIGCONT); }
        } resume{cupsd};

        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QComboBox* printers = Combo(dialog, u"printerCombo"_s);
        QCOMPARE(printers->count(), 1);
        QCOMPARE(printers->currentText(), u"PDF 파일로 저장"_s);
        // Qt cannot make even a PDF printer without asking CUPS: it comes with the answer.
        QVERIFY(dialog.Printer() == nullptr);
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 2"_s);
        auto* line = Control<QLabel>(dialog, u"printLine"_s);
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), u"인쇄 서버가 응답하지 않습니다"_s, 15000);
        // Printing before there is a printer says why nothing goes out.
        VerifyProgramMessage(RunDismissingBoxes([&] { Click(dialog, u"printButton"_s); }), &dialog,
                             u"인쇄 서버가 응답하지 않습니다"_s);
        QVERIFY(Control<QPushButton>(dialog, u"printButton"_s)->isEnabled());
        // A second dialog, on which the user picks the PDF entry, the one there is, meanwhile.
        CMainDlg chosen(settings, m_data.toStdString());
        chosen.show();
        Q_EMIT Combo(chosen, u"printerCombo"_s)->activated(0);

        QCOMPARE(::kill(cupsd, SIGCONT), 0);
        QTRY_VERIFY_WITH_TIMEOUT(printers->count() > 1, 30000);
        QCOMPARE(printers->itemText(printers->count() - 1), u"PDF 파일로 저장"_s);
        QCOMPARE(printers->currentText(), m_queue);
        QCOMPARE(dialog.PrinterName(), m_queue);
        QCOMPARE(dialog.Printer()->printerName(), m_queue);
        QCOMPARE(line->text(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(Combo(chosen, u"printerCombo"_s)->count(), printers->count(),
                                  30000);
        QCOMPARE(Combo(chosen, u"printerCombo"_s)->currentIndex(), printers->count() - 1);
        QCOMPARE(chosen.Printer()->outputFormat(), QPrinter::PdfFormat);
    }

    // A long job shows its progress while the window goes on answering and takes no input (a
    // content choice clicked meanwhile is lost). Cancelled, it ends after the sheet in hand, and
    // nothing of it reaches the queue.
    void aLongJobShowsItsProgressAndCancelsBeforeTheQueue()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_long.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 20"_s);
        // Ten copies, so that the job lasts seconds on a fast machine too.
        Choose(Combo(dialog, u"copiesCombo"_s), 9);
        const CHeldQueue held(m_queue);
        QVERIFY(held.Held());
        const int before = NewestJob(m_queue);
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, &dialog, [&] { ++ticks; });
        timer.start(10);

        auto* print = Control<QPushButton>(dialog, u"printButton"_s);
        // 200 sheets, asked about first.
        QCOMPARE(RunDismissingBoxes([&] { Click(dialog, u"printButton"_s); }, AnswerYes).count, 1);
        QVERIFY(!print->isEnabled());
        auto* progress = dialog.findChild<QProgressDialog*>();
        QVERIFY(progress != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible() && progress->value() > 0, 60000);
        QVERIFY2(
            QRegularExpression(u"^인쇄 중… \\d+/200 쪽$"_s).match(progress->labelText()).hasMatch(),
            qPrintable(progress->labelText()));
        const int ticksSeen = ticks;
        QTRY_VERIFY(ticks > ticksSeen + 2);
        QTest::mouseClick(Control<QRadioButton>(dialog, u"hangulOnlyRadio"_s), Qt::LeftButton);
        QCOMPARE(settings.toPrint, 0u);
        QVERIFY(!print->isEnabled());

        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), u"취소"_s);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(print->isEnabled(), 60000);
        QVERIFY(!progress->isVisible());
        QCOMPARE(Control<QLabel>(dialog, u"printLine"_s)->text(), u"인쇄를 취소했습니다"_s);
        QCOMPARE(NewestJob(m_queue), before);
    }

    // A print server that falls silent mid-job (stopped with SIGSTOP) is told after a while in a
    // message box beside the progress, whose cancel still answers. Closing the window then takes
    // it and the box away at once; once the server answers again, the job that it took is
    // cancelled there.
    void aServerSilentMidJobIsToldAndTheJobStillCancels()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_long.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        const CHeldQueue held(m_queue);
        QVERIFY(held.Held());
        const int before = NewestJob(m_queue);
        CSilentServer server;
        QVERIFY2(server.Known(), "the fixture recorded no cupsd pid");

        Click(dialog, u"printButton"_s);
        auto* progress = dialog.findChild<QProgressDialog*>();
        QVERIFY(progress != nullptr);
        // The first sheet comes once the server has told what it holds.
        QTRY_VERIFY_WITH_TIMEOUT(progress->value() > 0, 60000);
        QVERIFY(server.Stop());

        QPointer<QMessageBox> box;
        QTRY_VERIFY_WITH_TIMEOUT(
            (box = dialog.findChild<QMessageBox*>()) != nullptr && box->isVisible(), 120000);
        QCOMPARE(box->windowTitle(), u"새김틀"_s);
        QCOMPARE(box->text(), u"인쇄 서버가 응답하지 않습니다"_s);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(progress->isVisible());
        QVERIFY(!Control<QPushButton>(dialog, u"printButton"_s)->isEnabled());

        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(!progress->isVisible());
        dialog.close();
        QVERIFY(!dialog.isVisible());
        QVERIFY(box.isNull() || !box->isVisible());

        server.Resume();
        QVERIFY(dialog.WaitForPrintJob(std::chrono::minutes(2)));
        QTRY_COMPARE_WITH_TIMEOUT(Control<QLabel>(dialog, u"printLine"_s)->text(),
                                  u"인쇄를 취소했습니다"_s, 10000);
        const int job = NewestJob(m_queue);
        QVERIFY(job > before);
        QCOMPARE(JobState(m_queue, job), int(IPP_JSTATE_CANCELED));
    }

    // A page too large for the memory left gives the job up before anything is sent, and the
    // user is told.
    void runningOutOfMemoryWhilePrintingIsTold()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        WaitForPrinters(dialog);
        const int jobs = JobCount();
        QVERIFY(jobs >= 0);

        bool failed = false;
        const SeenBox seen = RunDismissingBoxes([&] {
            // Far above what the dialog needs at once, below what one Hanja at 600 dpi takes, on
            // the job's own threads.
            const CAllocationFailure failure(128 * 1024, CAllocationFailure::AnyThread);
            PrintAndWait(dialog);
            failed = failure.Failed();
        });
        QVERIFY(failed);
        VerifyProgramMessage(seen, &dialog, u"메모리가 부족하여 인쇄를 끝내지 못했습니다"_s);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(JobCount(), jobs);
    }
};

QTEST_MAIN(MainDlgPrintTest)
#include "MainDlgPrintTest.moc"
