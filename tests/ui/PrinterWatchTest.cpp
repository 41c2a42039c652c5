// SPDX-License-Identifier: GPL-3.0-or-later
// The printer list asked for off the window's thread: its answer and its silence, each told by a
// signal, on a print system without a server and on one that never answers.

#include "ui/PrinterWatch.h"

#include <QFile>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// A print server that takes connections and never says a word: a socket that listens and never
// accepts. CUPS_SERVER names it while it is in scope; closed, every connection to it is reset.
class CSilentServer
{
public:
    explicit CSilentServer(const QString& path) : m_previous(qgetenv("CUPS_SERVER"))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = QFile::encodeName(path);
        if (size_t(bytes.size()) >= sizeof(address.sun_path))
            return;
        std::copy(bytes.begin(), bytes.end(), address.sun_path);
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (m_socket < 0 ||
            ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_socket, 16) != 0) {
            Close();
            return;
        }
        qputenv("CUPS_SERVER", bytes);
    }
    ~CSilentServer()
    {
        Close();
        qputenv("CUPS_SERVER", m_previous);
    }
    CSilentServer(const CSilentServer&) = delete;
    CSilentServer& operator=(const CSilentServer&) = delete;

    bool Listening() const { return m_socket >= 0; }
    void Close()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }

private:
    QByteArray m_previous;
    int m_socket = -1;
};

} // namespace

class PrinterWatchTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Nothing listens where the tests' CUPS_SERVER points: CUPS answers at once that there are no
    // printers, and the PDF entry's printer comes with the answer, writing into the path given.
    void withoutAServerTheAnswerIsThatThereAreNone()
    {
        CPrinterWatch watch(m_dir.filePath(u"list.pdf"_s), 300);
        QSignalSpy answered(&watch, &CPrinterWatch::Answered);
        QSignalSpy silent(&watch, &CPrinterWatch::Silent);
        QVERIFY(!watch.TakePdfPrinter());
        QVERIFY(answered.wait(60000));
        QCOMPARE(answered.count(), 1);
        QVERIFY(watch.HasAnswered());
        QVERIFY(watch.Printers().names.isEmpty());
        QCOMPARE(watch.Printers().defaultIndex, -1);
        const std::unique_ptr<QPrinter> pdf = watch.TakePdfPrinter();
        QVERIFY(pdf != nullptr);
        QCOMPARE(pdf->outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(pdf->outputFileName(), m_dir.filePath(u"list.pdf"_s));
        QCOMPARE(pdf->resolution(), 300);
        QVERIFY(!watch.TakePdfPrinter());
        // Answered, the wait returns at once and nothing is told twice.
        QVERIFY(watch.WaitForAnswer(std::chrono::milliseconds(0)));
        QCOMPARE(answered.count(), 1);
        QCOMPARE(silent.count(), 0);
    }

    // A server that never answers holds up neither the wait nor the event loop: the watcher says
    // it is silent, and, once the server has gone and CUPS gives up, answers with no printers.
    void aSilentServerIsToldAndItsEndAnswered()
    {
        CSilentServer server(m_dir.filePath(u"silent.sock"_s));
        QVERIFY(server.Listening());
        CPrinterWatch watch(m_dir.filePath(u"list.pdf"_s), 300);
        QSignalSpy answered(&watch, &CPrinterWatch::Answered);
        QSignalSpy silent(&watch, &CPrinterWatch::Silent);
        QVERIFY(!watch.WaitForAnswer(std::chrono::milliseconds(100)));
        watch.WatchForSilence(std::chrono::milliseconds(200));
        QVERIFY(silent.wait(60000));
        QCOMPARE(answered.count(), 0);
        QVERIFY(!watch.HasAnswered());
        QVERIFY(!watch.TakePdfPrinter());

        server.Close();
        QVERIFY(answered.wait(120000));
        QVERIFY(watch.Printers().names.isEmpty());
        QCOMPARE(silent.count(), 1);
    }

    // A watcher that goes while a silent server holds its query leaves the query to end on its
    // own: nothing waits for it, and the next watcher answers as ever.
    void aWatcherMayGoBeforeItsAnswer()
    {
        {
            CSilentServer server(m_dir.filePath(u"gone.sock"_s));
            QVERIFY(server.Listening());
            auto watch = std::make_unique<CPrinterWatch>(m_dir.filePath(u"gone.pdf"_s), 300);
            QVERIFY(!watch->WaitForAnswer(std::chrono::milliseconds(100)));
            watch.reset();
        }
        CPrinterWatch next(m_dir.filePath(u"next.pdf"_s), 300);
        QSignalSpy answered(&next, &CPrinterWatch::Answered);
        QVERIFY(answered.wait(120000));
        QVERIFY(next.TakePdfPrinter() != nullptr);
    }
};

QTEST_MAIN(PrinterWatchTest)
#include "PrinterWatchTest.moc"
