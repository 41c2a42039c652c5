// SPDX-License-Identifier: GPL-3.0-or-later
// What a printer of the tests' CUPS server offers to be set up with: the fixture's cups-pdf queue
// and a queue whose driver prints on both sides (tests/data/print/two-sided.ppd), and what a
// server that does not answer gives.

#include "print/PrinterOptions.h"

#include "support/CupsQueues.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// Reads what two queues of the fixture's CUPS server offer and compares it with tables of expected
// options and paper sizes. initTestCase must come first: it skips the whole run if the fixture
// left a file saying why it is unavailable, points CUPS_SERVER at the fixture's socket, and only
// then creates the two-sided queue. The tests of options and paper share offers through OfferOf,
// which asks the server again only if it holds none for that queue. The last test calls
// ReadPrinterOffer itself, since a stored offer would hide that the server is gone.
const QString kState = QStringLiteral(SAEGIMTEUL_CUPS_STATE);
const QString kQueue = QStringLiteral(SAEGIMTEUL_CUPS_QUEUE);
constexpr std::chrono::seconds kTimeout(10);

// The option of exactly this name, or null if the printer does not offer it. The pointer leads
// into `offer` and lasts no longer than its list.
const PrinterOption* Find(const PrinterOffer& offer, const QString& name)
{
    for (const PrinterOption& option : offer.options) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

} // namespace

class PrinterOptionsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CTwoSidedQueue> m_twoSided;
    QMap<QString, PrinterOffer> m_offers; // by queue, read once

    // Null if the server gave no offer; such a failure is not stored, so the next call asks again.
    // Otherwise the pointer leads into m_offers.
    const PrinterOffer* OfferOf(const QString& queue)
    {
        if (!m_offers.contains(queue)) {
            const std::optional<PrinterOffer> offer = ReadPrinterOffer(queue, kTimeout);
            if (!offer)
                return nullptr;
            m_offers.insert(queue, *offer);
        }
        return &m_offers[queue];
    }

private Q_SLOTS:
    void initTestCase()
    {
        QFile unavailable(kState + u"/unavailable"_s);
        if (unavailable.open(QIODevice::ReadOnly)) {
            // QSKIP in initTestCase skips every test of the class, with the file's text as the
            // reason.
            QSKIP(unavailable.readAll().trimmed().constData());
        }
        qputenv("CUPS_SERVER", QFile::encodeName(kState + u"/cups.sock"_s));
        m_twoSided = std::make_unique<CTwoSidedQueue>(kQueue);
        QVERIFY(!m_twoSided->Name().isEmpty());
    }

    // The queue object goes while CUPS_SERVER still names the fixture's socket. If the run was
    // skipped before it was made, reset() does nothing.
    void cleanupTestCase() { m_twoSided.reset(); }

    void eachQueueOffersItsOwnOptions_data()
    {
        QTest::addColumn<bool>("twoSided");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("values"); // empty: not offered
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("text"); // the driver's label; empty for an IPP attribute

        QTest::newRow("cups-pdf prints in colour or not")
            << false << u"print-color-mode"_s << QStringList{u"monochrome"_s, u"color"_s}
            << u"color"_s << QString();
        // A single choice still counts as offered: `sides` is expected with its one value, not
        // left out.
        QTest::newRow("cups-pdf prints on one side only")
            << false << u"sides"_s << QStringList{u"one-sided"_s} << u"one-sided"_s << QString();
        QTest::newRow("cups-pdf's driver names its PDF version")
            << false << u"PDFVer"_s << QStringList{u"1.1"_s, u"1.2"_s, u"1.3"_s, u"1.4"_s, u"1.5"_s}
            << u"1.2"_s << u"PDF version"_s;
        QTest::newRow("the paper is not among the driver's options")
            << false << u"PageSize"_s << QStringList() << QString() << QString();
        QTest::newRow("two-sided prints on both sides both ways")
            << true << u"sides"_s
            << QStringList{u"one-sided"_s, u"two-sided-long-edge"_s, u"two-sided-short-edge"_s}
            << u"one-sided"_s << QString();
        QTest::newRow("two-sided has two trays and names no default one")
            << true << u"media-source"_s << QStringList{u"tray-1"_s, u"manual"_s} << QString()
            << QString();
        QTest::newRow("two-sided's driver saves toner")
            << true << u"TonerSave"_s << QStringList{u"False"_s, u"True"_s} << u"False"_s
            << u"Toner Saving"_s;
        QTest::newRow("the driver's Duplex is sides")
            << true << u"Duplex"_s << QStringList() << QString() << QString();
        QTest::newRow("the driver's InputSlot is media-source")
            << true << u"InputSlot"_s << QStringList() << QString() << QString();
    }

    void eachQueueOffersItsOwnOptions()
    {
        QFETCH(bool, twoSided);
        QFETCH(QString, name);
        QFETCH(QStringList, values);
        QFETCH(QString, defaultValue);
        QFETCH(QString, text);
        const PrinterOffer* offer = OfferOf(twoSided ? m_twoSided->Name() : kQueue);
        QVERIFY2(offer != nullptr, "the server gave no offer");
        const PrinterOption* option = Find(*offer, name);
        // A row without values expects the option to be absent, so its default and label are not
        // looked at.
        if (values.isEmpty()) {
            QVERIFY2(option == nullptr, qPrintable(name + u" is offered"_s));
            return;
        }
        QVERIFY2(option != nullptr, qPrintable(name + u" is not offered"_s));
        QCOMPARE(option->values, values);
        QCOMPARE(option->defaultValue, defaultValue);
        // The label column also tells the kind: `sides` has none and must be an IPP attribute,
        // while TonerSave has "Toner Saving" and must be the driver's own.
        QCOMPARE(option->IsIpp(), text.isEmpty());
        QCOMPARE(option->text, text);
        // A driver's option has one text for each value, as PDFVer has five; an IPP attribute has
        // none.
        QCOMPARE(option->valueTexts.size(), option->IsIpp() ? 0 : values.size());
    }

    // The paper as the driver names it, A4 among it; the IPP attributes come first.
    void thePaperIsTheDriversAndTheIppAttributesComeFirst()
    {
        const PrinterOffer* offer = OfferOf(m_twoSided->Name());
        QVERIFY(offer != nullptr);
        QCOMPARE(offer->pageSizes.size(), 2);
        // isEquivalentTo compares the sizes and not the names, so the driver may name its paper as
        // it likes.
        QVERIFY(offer->pageSizes[0].isEquivalentTo(QPageSize(QPageSize::A4)));
        QVERIFY(offer->pageSizes[1].isEquivalentTo(QPageSize(QPageSize::Letter)));
        // is_partitioned also holds for a list of one kind only, so the first and last options are
        // checked to be of different kinds.
        QVERIFY(!offer->options.isEmpty() && offer->options.first().IsIpp());
        QVERIFY(!offer->options.last().IsIpp());
        QVERIFY(std::is_partitioned(offer->options.begin(), offer->options.end(),
                                    [](const PrinterOption& option) { return option.IsIpp(); }));
    }

    // A server that is not there, and one alive but silent (stopped with SIGSTOP), give nothing
    // once the time is up.
    void aServerThatDoesNotAnswerGivesNoOffer()
    {
        {
            // The directory exists but is empty, so nothing listens at the socket's path.
            const QTemporaryDir nowhere;
            const QByteArray server = qgetenv("CUPS_SERVER");
            qputenv("CUPS_SERVER", QFile::encodeName(nowhere.filePath(u"no-cupsd.sock"_s)));
            const std::optional<PrinterOffer> offer = ReadPrinterOffer(kQueue, kTimeout);
            // Put back before the check, because a failing QVERIFY returns at once and would leave
            // the rest of the run without its server.
            qputenv("CUPS_SERVER", server);
            QVERIFY(!offer);
        }

        QFile pidText(kState + u"/cupsd.pid"_s);
        QVERIFY2(pidText.open(QIODevice::ReadOnly), "the fixture recorded no cupsd pid");
        const pid_t cupsd = pid_t(pidText.readAll().trimmed().toInt());
        // toInt gives 0 for text that is no number, and kill with 0 or a negative pid would signal
        // whole process groups, this test's own among them.
        QVERIFY(cupsd > 0);
        QCOMPARE(::kill(cupsd, SIGSTOP), 0);
        // A stopped process keeps its socket, so connecting may succeed and only the time limit
        // ends the wait; 1.5 seconds keeps that short.
        const std::optional<PrinterOffer> offer =
            ReadPrinterOffer(kQueue, std::chrono::milliseconds(1500));
        // Woken before the offer is checked: a failure there would otherwise return with cupsd
        // still stopped.
        QCOMPARE(::kill(cupsd, SIGCONT), 0);
        QVERIFY(!offer);
        // Answering again, it offers again.
        QVERIFY(ReadPrinterOffer(kQueue, kTimeout).has_value());
    }
};

QTEST_MAIN(PrinterOptionsTest)
#include "PrinterOptionsTest.moc"
