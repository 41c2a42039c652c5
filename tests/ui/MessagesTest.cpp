// What the program says for each outcome of a load and of a print job, and how it names a
// printer's IPP settings.

#include "ui/Messages.h"
#include "ui/QtText.h"

#include <QTest>

using namespace saegimteul;

using namespace Qt::StringLiterals;

// Checks three lookups of user-facing text against fixed Korean strings, with one table-driven
// test for each. Qt Test runs a slot ending in _data first to fill the table, then calls the slot
// of the same name once per row. That slot fetches the inputs and compares the text it gets with
// the row's expected column. The two enums are declared as metatypes because table columns can
// only hold types that QVariant can carry.
Q_DECLARE_METATYPE(LoadResult)
Q_DECLARE_METATYPE(PrintResult)

class MessagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadResults_data()
    {
        QTest::addColumn<LoadResult>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("a list that loaded says nothing") << LoadResult::Ok << QString();
        QTest::newRow("cannot open") << LoadResult::OpenFailed << u"파일 열기 실패"_s;
        // The number in brackets is all that tells this text from the next one, so swapped
        // messages fail here.
        QTest::newRow("no data section") << LoadResult::NoData << u"데이타 읽기 실패(1)"_s;
        QTest::newRow("no card") << LoadResult::NoCards << u"데이타 읽기 실패(2)"_s;
    }

    void loadResults()
    {
        QFETCH(LoadResult, result);
        QTEST(Text(LoadResultMessage(result)), "message");
    }

    void printResults_data()
    {
        QTest::addColumn<PrintResult>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("a page not prepared")
            << PrintResult::PageNotPrepared << u"인쇄할 페이지를 준비하지 못했습니다"_s;
        QTest::newRow("a stopped queue")
            << PrintResult::Stopped << u"프린터가 멈춰 있어 인쇄를 기다리고 있습니다"_s;
        // The enum's number goes into the row name so that a failure shows which of these results
        // gained a message.
        for (const PrintResult silent : {PrintResult::Sent, PrintResult::NothingToPrint,
                                         PrintResult::NoPrinter, PrintResult::Refused}) {
            // QString compares null and empty as equal, so an empty message passes as well.
            QTest::addRow("passed over in silence (%d)", int(silent)) << silent << QString();
        }
    }

    void printResults()
    {
        QFETCH(PrintResult, result);
        QTEST(Text(PrintResultMessage(result)), "message");
    }

    // A setting and each of its values have a text of their own; what the table does not know
    // has none, and the keyword itself is shown.
    void ippTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        // An empty value asks for the text of the setting itself.
        QTest::newRow("a setting") << u"sides"_s << QString() << u"양면 인쇄"_s;
        QTest::newRow("its value") << u"sides"_s << u"one-sided"_s << u"단면"_s;
        QTest::newRow("an enum's value") << u"print-quality"_s << u"5"_s << u"고품질"_s;
        QTest::newRow("a value of another setting") << u"sides"_s << u"auto"_s << QString();
        QTest::newRow("an unknown value") << u"media-source"_s << u"tray-9"_s << QString();
        QTest::newRow("an unknown setting") << u"finishings"_s << QString() << QString();
    }

    void ippTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        const std::string nameBytes = name.toStdString();
        const std::string valueBytes = value.toStdString();
        QTEST(Text(IppOptionText(nameBytes, valueBytes)), "text");
    }
};

// The class has Q_OBJECT in a .cpp file, so its moc output must be included after it.
QTEST_MAIN(MessagesTest)
#include "MessagesTest.moc"
