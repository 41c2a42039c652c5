// The dialog's printing steps on a real printer: the printer choice, its settings in the page
// setup, its page and the print button, against the cups-pdf queue of the tests' own CUPS server
// (tests/print/cups-fixture.sh) and a second queue that this test adds beside it. What the queue
// prints is read back with poppler.

#include "AllocationFailure.h"
#include "AppSettings.h"
#include "DeviceSettings.h"
#include "DialogTestSupport.h"
#include "Fonts.h"
#include "MainDlg.h"
#include "PrinterMetrics.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

QString Env(const char* name)
{
    return qEnvironmentVariable(name);
}

void Click(const QWidget& dialog, int id)
{
    QTest::mouseClick(Control<QPushButton>(dialog, u"control%1"_s.arg(id)), Qt::LeftButton);
}

} // namespace

class MainDlgPrintTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_queue;   // the fixture's queue, the default printer
    QString m_out;     // where it writes its PDF files
    QString m_letter;  // a second queue, on US Letter paper, that is never printed to
    QString m_data;    // the data folder: a list of two pages
    QString m_damaged; // a list without cards, beside it

    // Every job the queue has had, finished or not; −1 when the server cannot be asked.
    int JobCount() const
    {
        const std::optional<QString> jobs =
            RunTool(u"lpstat"_s, {u"-W"_s, u"all"_s, u"-o"_s, m_queue});
        return jobs ? int(jobs->split(u'\n', Qt::SkipEmptyParts).size()) : -1;
    }

    // Waits, at most two minutes, until the queue has no job left and has written one PDF file;
    // that file, or nothing when none came.
    QString WaitForOutput() const
    {
        const QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            const QStringList files = QDir(m_out).entryList({u"*.pdf"_s}, QDir::Files);
            if (RunTool(u"lpstat"_s, {u"-o"_s, m_queue}).value_or(u"?"_s).trimmed().isEmpty() &&
                files.size() == 1) {
                return QDir(m_out).filePath(files.first());
            }
            QThread::msleep(100);
        }
        return {};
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
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(u"config"_s)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(u"share"_s)));
        RegisterFontSubstitutions();

        // The second queue takes the first one's driver, with another paper.
        m_letter = m_queue + u"-letter"_s;
        const QString ppd = QFileInfo(m_out).dir().filePath(u"etc/ppd/%1.ppd"_s.arg(m_queue));
        QVERIFY(
            RunTool(u"lpadmin"_s, {u"-p"_s, m_letter, u"-E"_s, u"-v"_s, u"cups-pdf:/"_s + m_letter,
                                   u"-P"_s, ppd, u"-o"_s, u"PageSize=Letter"_s}));

        m_data = m_dir.filePath(u"data"_s);
        QVERIFY(QDir().mkpath(m_data));
        WriteFile(m_data + u"/two-pages.txt"_s, ListOf(51));
        m_damaged = m_dir.filePath(u"damaged.txt"_s);
        WriteFile(m_damaged, "[other]\n天 하늘\n");
    }

    void cleanupTestCase()
    {
        if (!m_letter.isEmpty()) {
            RunTool(u"lpadmin"_s, {u"-x"_s, m_letter});
        }
    }

    // The default printer is selected, held with its own settings at its own resolution, and
    // its page is read. The PDF entry comes after the printers.
    void theDefaultPrinterIsSelectedWithItsPage()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QComboBox* printers = Combo(dialog, 1004);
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

    // The page setup edits the held settings and the page is read again; choosing another
    // printer and then the first again drops what was set.
    void pageSetupEditsTheSettingsAndAPrinterChangeDropsThem()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        const PrinterMetrics portrait = dialog.Metrics();
        const int renders = dialog.PreviewRenderCount();

        // The user turns the sheet to landscape and accepts.
        const QPrinter* edited = nullptr;
        bool turned = false;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* setup = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
            if (setup == nullptr || !setup->isVisible()) {
                return;
            }
            poll.stop();
            edited = setup->printer();
            if (auto* landscape = setup->findChild<QRadioButton*>(u"landscape"_s)) {
                landscape->click();
                turned = true;
            }
            setup->accept();
        });
        poll.start();
        Click(dialog, 1005);
        QVERIFY(!poll.isActive());
        QCOMPARE(edited, dialog.Printer());
        QVERIFY(turned);
        QCOMPARE(dialog.Printer()->pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(QSize(dialog.Metrics().physicalWidth, dialog.Metrics().physicalHeight),
                 QSize(portrait.physicalHeight, portrait.physicalWidth));
        QCOMPARE(dialog.PrinterName(), m_queue);

        QComboBox* printers = Combo(dialog, 1004);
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

    // 3 copies of a 2-page list go out as one document of six pages.
    void printSendsEveryPageOfEveryCopy()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 2"_s);
        ClearOutput();
        const int jobs = JobCount();
        QVERIFY(jobs >= 0);

        Choose(Combo(dialog, 1049), 2);
        const SeenBox seen = RunDismissingBoxes([&] { Click(dialog, 1000); });
        QCOMPARE(seen.count, 0);
        const QString pdf = WaitForOutput();
        QVERIFY2(!pdf.isEmpty(), "the queue wrote no file");
        QCOMPARE(JobCount(), jobs + 1);
        QCOMPARE(ReadPdfInfo(pdf).pages, 6);
        // Beside the button, what went where.
        QCOMPARE(Control<QLabel>(dialog, u"printLine"_s)->text(),
                 u"6쪽을 %1(으)로 보냈습니다"_s.arg(m_queue));
    }

    // A typed number of copies beyond the entries, a class of 30: 60 sheets of the 2-page list.
    // Clicks on the print button while the job runs start no second job.
    void typedCopiesPrintOnceHoweverOftenTheButtonIsClicked()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        ClearOutput();
        const int jobs = JobCount();
        QVERIFY(jobs >= 0);

        QComboBox* copies = Combo(dialog, 1049);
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

        // Two more clicks arrive while the job runs, as a user's impatient ones would.
        QPushButton* print = Control<QPushButton>(dialog, u"control1000"_s);
        const QPoint centre = print->rect().center();
        std::thread impatient([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            for (int i = 0; i < 2; ++i) {
                for (const QEvent::Type type :
                     {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    QCoreApplication::postEvent(
                        print, new QMouseEvent(
                                   type, centre, print->mapToGlobal(centre), Qt::LeftButton,
                                   type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                   Qt::NoModifier));
                }
            }
        });
        const SeenBox seen = RunDismissingBoxes([&] { Click(dialog, 1000); });
        impatient.join();
        QCoreApplication::processEvents();
        QCOMPARE(seen.count, 0);
        QVERIFY(print->isEnabled());
        const QString pdf = WaitForOutput();
        QVERIFY2(!pdf.isEmpty(), "the queue wrote no file");
        QCOMPARE(JobCount(), jobs + 1);
        QCOMPARE(ReadPdfInfo(pdf).pages, 60);
    }

    // After a failed load the list has no cards: the print button sends nothing and says so.
    void afterAFailedLoadNothingPrints()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        const SeenBox failure =
            RunDismissingBoxes([&] { dialog.LoadWordList(m_damaged.toStdString()); });
        QCOMPARE(failure.count, 1);
        QCOMPARE(PageCountText(dialog), QString());
        const int jobs = JobCount();
        QVERIFY(jobs >= 0);

        const SeenBox seen = RunDismissingBoxes([&] { Click(dialog, 1000); });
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
        QComboBox* printers = Combo(dialog, 1004);
        QCOMPARE(printers->count(), 1);
        QCOMPARE(printers->currentText(), u"PDF 파일로 저장"_s);
        // Qt cannot make even a PDF printer without asking CUPS: it comes with the answer.
        QVERIFY(dialog.Printer() == nullptr);
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 2"_s);
        auto* line = Control<QLabel>(dialog, u"printLine"_s);
        QTRY_COMPARE_WITH_TIMEOUT(line->text(), u"인쇄 서버가 응답하지 않습니다"_s, 15000);
        // A second dialog, on which the user picks the PDF entry, the one there is, meanwhile.
        CMainDlg chosen(settings, m_data.toStdString());
        chosen.show();
        Q_EMIT Combo(chosen, 1004)->activated(0);

        QCOMPARE(::kill(cupsd, SIGCONT), 0);
        QTRY_VERIFY_WITH_TIMEOUT(printers->count() > 1, 30000);
        QCOMPARE(printers->itemText(printers->count() - 1), u"PDF 파일로 저장"_s);
        QCOMPARE(printers->currentText(), m_queue);
        QCOMPARE(dialog.PrinterName(), m_queue);
        QCOMPARE(dialog.Printer()->printerName(), m_queue);
        QCOMPARE(line->text(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(Combo(chosen, 1004)->count(), printers->count(), 30000);
        QCOMPARE(Combo(chosen, 1004)->currentIndex(), printers->count() - 1);
        QCOMPARE(chosen.Printer()->outputFormat(), QPrinter::PdfFormat);
    }

    // A page too large for the memory left gives the job up before anything is sent, and the
    // user is told.
    void runningOutOfMemoryWhilePrintingIsTold()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_data.toStdString());
        dialog.show();
        const int jobs = JobCount();
        QVERIFY(jobs >= 0);

        bool failed = false;
        const SeenBox seen = RunDismissingBoxes([&] {
            // Far above what the dialog needs at once, below what one Hanja at 600 dpi takes.
            const CAllocationFailure failure(128 * 1024);
            Click(dialog, 1000);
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
