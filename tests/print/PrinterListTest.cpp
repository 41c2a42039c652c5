// SPDX-License-Identifier: GPL-3.0-or-later
// The printer list: its order, and what is left when the print system has no printers.

#include "print/PrinterList.h"

#include "support/Printing.h"

#include <QTest>

using namespace saegimteul;

using namespace Qt::StringLiterals;

// Lets a whole list of entries be a column of the test table and be fetched back by type.
Q_DECLARE_METATYPE(QList<PrinterEntry>)

class PrinterListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests; without it ListPrinters could report the queues of the machine
    // the tests run on.
    void initTestCase() { UseAbsentPrintServer(); }

    void orderPrinterList_data()
    {
        QTest::addColumn<QList<PrinterEntry>>("printers");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("defaultIndex");

        const PrinterEntry localA{u"A"_s, false}, localB{u"B"_s, false}, net{u"Net"_s, true};
        // The default index counts in the ordered names: A, third in the input, comes out at 1
        // behind B.
        QTest::newRow("local queues before remote ones, each in the given order")
            << QList{net, localB, localA} << u"A"_s << QStringList{u"B"_s, u"A"_s, u"Net"_s} << 1;
        QTest::newRow("the default printer is a network connection")
            << QList{net, localA} << u"Net"_s << QStringList{u"A"_s, u"Net"_s} << 1;
        // The remote A moves behind both local queues, and the default goes to it at 2, not to the
        // local A at 0.
        QTest::newRow("a name in both groups is listed twice, the default on the second")
            << QList{PrinterEntry{u"A"_s, true}, localA, localB} << u"A"_s
            << QStringList{u"A"_s, u"B"_s, u"A"_s} << 2;
        QTest::newRow("no default printer: the first entry")
            << QList{localA, localB} << QString() << QStringList{u"A"_s, u"B"_s} << 0;
        // Were case ignored, "b" would select B at 1; 0 is the fallback to the first entry.
        QTest::newRow("a default that differs in case is not the default")
            << QList{localA, localB} << u"b"_s << QStringList{u"A"_s, u"B"_s} << 0;
        // The fallback to 0 needs an entry to point at, so an empty list gives −1 even with a
        // default named.
        QTest::newRow("no printers: nothing to select")
            << QList<PrinterEntry>{} << u"A"_s << QStringList{} << -1;
    }

    void orderPrinterList()
    {
        QFETCH(QList<PrinterEntry>, printers);
        QFETCH(QString, defaultName);
        const PrinterList list = OrderPrinterList(printers, defaultName);
        QTEST(list.names, "names");
        // QTEST reads the column as the type of its first argument, so the index is cast to the
        // column's int.
        QTEST(int(list.defaultIndex), "defaultIndex");
    }

    void withoutPrintersThereIsNothingToSelect()
    {
        const PrinterList printers = ListPrinters();
        QVERIFY(printers.names.isEmpty());
        QCOMPARE(printers.defaultIndex, -1);
    }
};

QTEST_MAIN(PrinterListTest)
#include "PrinterListTest.moc"
