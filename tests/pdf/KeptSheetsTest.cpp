// The first copy's sheets kept for the later copies: always pages 0 … n − 1, within the budget.

#include "pdf/KeptSheets.h"

#include "pdf/SheetImages.h"

#include <QTest>

using namespace saegimteul;

namespace {

// A sheet holding `kib` KiB of images.
std::shared_ptr<const SheetImages> SheetOf(int kib)
{
    auto sheet = std::make_shared<SheetImages>();
    sheet->patches.push_back({QPoint(), QImage(1024, kib, QImage::Format_Grayscale8)});
    return sheet;
}

} // namespace

class KeptSheetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsPagesFromTheFirstWithoutAGap_data()
    {
        QTest::addColumn<QList<int>>("sizes"); // KiB of pages 0, 1, 2, … offered in turn
        QTest::addColumn<int>("budget");       // KiB
        QTest::addColumn<int>("kept");

        QTest::newRow("all fit") << QList<int>{10, 10, 10} << 48 << 3;
        QTest::newRow("exactly the budget") << QList<int>{16, 32} << 48 << 2;
        QTest::newRow("a smaller page after one that does not fit")
            << QList<int>{30, 30, 18} << 48 << 1;
        QTest::newRow("a first page over the budget") << QList<int>{49, 1} << 48 << 0;
        QTest::newRow("no budget") << QList<int>{1} << 0 << 0;
    }

    void keepsPagesFromTheFirstWithoutAGap()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(int, budget);
        QFETCH(int, kept);

        CKeptSheets sheets(size_t(budget) * 1024);
        std::vector<std::shared_ptr<const SheetImages>> offered;
        for (int p = 0; p < sizes.size(); ++p) {
            offered.push_back(SheetOf(sizes[p]));
            sheets.Offer(p, offered.back());
        }
        for (int p = 0; p < sizes.size(); ++p) {
            QCOMPARE(sheets.Find(p), p < kept ? offered[size_t(p)] : nullptr);
        }
        QCOMPARE(sheets.Find(-1), nullptr);
        QCOMPARE(sheets.Find(int32_t(sizes.size())), nullptr);
    }

    void aPageOfferedOutOfTurnIsNotKept()
    {
        CKeptSheets sheets(1 << 20);
        sheets.Offer(1, SheetOf(1));
        QCOMPARE(sheets.Find(1), nullptr);
        const auto first = SheetOf(1);
        sheets.Offer(0, first);
        sheets.Offer(0, SheetOf(1)); // already kept: the first one stays
        QCOMPARE(sheets.Find(0), first);
    }
};

QTEST_MAIN(KeptSheetsTest)
#include "KeptSheetsTest.moc"
