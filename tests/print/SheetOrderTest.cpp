// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which a job's sides go out, for each kind of job.

#include "print/SheetOrder.h"

#include <QMap>
#include <QSet>
#include <QTest>

using namespace saegimteul;

namespace {

// "1F" for the front of page 1 (counted from 1), "2B*" for the back of page 2 in a later copy.
QString Shown(const SheetSide& side)
{
    return QString::number(side.page + 1) + (side.pageSide == PageSide::Front ? u'F' : u'B') +
           (side.firstCopy ? QString() : QStringLiteral("*"));
}

} // namespace

class SheetOrderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sidesComeInTheirOrder_data()
    {
        QTest::addColumn<SideOrder>("order");
        QTest::addColumn<bool>("backsReversed");
        QTest::addColumn<QString>("sides");
        QTest::addColumn<int>("firstDocument");
        // Two pages, two copies each.
        QTest::newRow("one-sided") << SideOrder::FrontsOnly << false << u"1F 2F 1F* 2F*"_qs << 4;
        QTest::newRow("one-sided: no backs to reverse")
            << SideOrder::FrontsOnly << true << u"1F 2F 1F* 2F*"_qs << 4;
        QTest::newRow("interleaved")
            << SideOrder::Interleaved << false << u"1F 1B 2F 2B 1F* 1B* 2F* 2B*"_qs << 8;
        QTest::newRow("fronts, then backs")
            << SideOrder::FrontsThenBacks << false << u"1F 2F 1F* 2F* 1B 2B 1B* 2B*"_qs << 4;
        // The stack turned over as a whole: the last front's back first. The copies are alike,
        // so the first copy's backs may come first.
        QTest::newRow("fronts, then backs reversed")
            << SideOrder::FrontsThenBacks << true << u"1F 2F 1F* 2F* 2B 1B 2B* 1B*"_qs << 4;
    }

    // Every side of every copy once, in the job's order; a side of a later copy has the key of
    // the same side of the first, and no two sides of a copy share one.
    void sidesComeInTheirOrder()
    {
        QFETCH(SideOrder, order);
        QFETCH(bool, backsReversed);
        QFETCH(QString, sides);
        QFETCH(int, firstDocument);
        const CSheetOrder sheets(2, 2, order, backsReversed);
        QStringList shown;
        QMap<QString, int64_t> keys;
        for (int64_t i = 0; i < sheets.Count(); ++i) {
            const SheetSide side = sheets.At(i);
            shown.append(Shown(side));
            const QString which = Shown(side).remove(u'*');
            QCOMPARE(keys.value(which, side.key), side.key);
            keys.insert(which, side.key);
        }
        QCOMPARE(shown.join(u' '), sides);
        QCOMPARE(QSet<int64_t>(keys.cbegin(), keys.cend()).size(), keys.size());
        QCOMPARE(sheets.FirstDocument(), firstDocument);
        QCOMPARE(sheets.SidesPerCopy(), order == SideOrder::FrontsOnly ? 2 : 4);
    }
};

QTEST_MAIN(SheetOrderTest)
#include "SheetOrderTest.moc"
