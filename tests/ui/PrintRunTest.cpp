// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's print job run off the window's thread, into a PDF file (no print server needed):
// its progress shows while the window goes on answering and takes no input, and cancelling it
// leaves no file.

#include "ui/PrintRun.h"

#include "print/DeviceSettings.h"
#include "print/PrinterMetrics.h"
#include "render/Fonts.h"
#include "render/PageStyle.h"
#include "support/Dialog.h"
#include "wordlist/WordList.h"

#include <QFile>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace saegimteul;

using namespace Qt::StringLiterals;

class PrintRunTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;
    CWordList m_list; // 20 pages

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
        const QString path = m_home.FilePath(u"twenty-pages.txt"_s);
        WriteFile(path, ListOf(1000));
        QCOMPARE(m_list.LoadWordList(path.toStdString(), 0), LoadResult::Ok);
        QCOMPARE(m_list.PageCount(), 20);
    }

    // 20 copies of 20 pages, held after the first sheet until cancelled, however fast the machine:
    // the progress shows and counts the sheets while a timer of the window goes on firing and a
    // click on the window is lost; cancelled, the job ends after the sheet in hand and no PDF file
    // is left. The window takes clicks again after.
    void aCancelledJobLeavesNoPdf()
    {
        QWidget owner;
        auto* button = new QPushButton(u"x"_s, &owner);
        int clicks = 0;
        connect(button, &QPushButton::clicked, &owner, [&] { ++clicks; });
        owner.show();
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, &owner, [&] { ++ticks; });
        timer.start(10);

        const QString pdf = m_home.FilePath(u"cancelled.pdf"_s);
        const auto printer = MakePdfPrinter(pdf, 150);
        const PrinterMetrics metrics = ReadMetrics(printer.get());
        std::atomic<int64_t> lastSheet = -1;
        const auto job = [&](const std::function<bool(int64_t, int64_t)>& progress,
                             const SheetSetup& setup, std::error_code* cause) {
            const auto holding = [&](int64_t done, int64_t all) {
                lastSheet = done;
                bool goOn = progress(done, all);
                while (goOn && done > 0 && done < all) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    goOn = progress(done, all);
                }
                return goOn;
            };
            return PrintAll(printer.get(), metrics, m_list,
                            PageStyle{PrintContent::HanjaAndHangul, {}}, 20, {}, holding,
                            PdfDrawing::Vector, setup, cause);
        };
        std::optional<std::optional<PrintResult>> ended;
        CPrintRun run(&owner, printer.get(), 400, job);
        connect(&run, &CPrintRun::Ended, &owner,
                [&](std::optional<PrintResult> result) { ended = result; });
        QVERIFY(owner.findChild<QProgressDialog*>() == nullptr);
        QCOMPARE(run.Start(), RunStart::Started);

        auto* progress = owner.findChild<QProgressDialog*>();
        QVERIFY(progress != nullptr);
        QCOMPARE(progress->windowTitle(), u"새김틀"_s);
        QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible() && progress->value() > 0, 60000);
        QVERIFY(!ended);
        const QRegularExpressionMatch shown =
            QRegularExpression(u"^인쇄 중… (\\d+)/400 쪽$"_s).match(progress->labelText());
        QVERIFY2(shown.hasMatch(), qPrintable(progress->labelText()));
        QCOMPARE(progress->maximum(), 400);
        // The file is put in place only once the document is complete.
        QVERIFY(!QFile::exists(pdf));

        // The window answers while the job runs, and takes no input.
        const int ticksSeen = ticks;
        QTRY_VERIFY(ticks > ticksSeen + 2);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 0);
        QVERIFY(!ended);

        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), u"취소"_s);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!progress->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(ended.has_value(), 60000);
        QCOMPARE(*ended, std::optional(PrintResult::Cancelled));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(run.Wait(std::chrono::milliseconds(0)));
        QCOMPARE(lastSheet.load(), 1);

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // A job that goes through ends with its result and leaves its file.
    void aJobThatGoesThroughIsSent()
    {
        QWidget owner;
        const QString pdf = m_home.FilePath(u"sent.pdf"_s);
        const auto printer = MakePdfPrinter(pdf, 150);
        std::optional<std::optional<PrintResult>> ended;
        CPrintRun run(&owner, printer.get(), ReadMetrics(printer.get()), m_list,
                      PageStyle{PrintContent::HanjaAndHangul, {}}, 1);
        connect(&run, &CPrintRun::Ended, &owner,
                [&](std::optional<PrintResult> result) { ended = result; });
        QCOMPARE(run.Start(), RunStart::Started);
        QTRY_VERIFY_WITH_TIMEOUT(ended.has_value(), 60000);
        QCOMPARE(*ended, std::optional(PrintResult::Sent));
        QVERIFY(QFile(pdf).size() > 0);
        QVERIFY(!owner.findChild<QProgressDialog*>()->isVisible());
    }
};

QTEST_MAIN(PrintRunTest)
#include "PrintRunTest.moc"
