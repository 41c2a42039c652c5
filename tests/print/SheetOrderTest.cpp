// The order in which a job's faces go out, for each kind of job.

#include "print/SheetOrder.h"

#include <QMap>
#include <QSet>
#include <QTest>

using namespace saegimteul;

namespace {

// "1F" for the front of page 1 (counted from 1), "2B*" for the back of page 2 in a later copy.
QString Shown(const SheetFace& face)
{
    return QString::number(face.page + 1) + (face.side == PageSide::Front ? u'F' : u'B') +
           (face.firstCopy ? QString() : QStringLiteral("*"));
}

} // namespace

class SheetOrderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void facesComeInTheirOrder_data()
    {
        QTest::addColumn<FaceOrder>("order");
        QTest::addColumn<bool>("backsReversed");
        QTest::addColumn<QString>("faces");
        QTest::addColumn<int>("firstDocument");
        // Two pages, two copies each.
        QTest::newRow("one-sided") << FaceOrder::FrontsOnly << false << u"1F 2F 1F* 2F*"_qs << 4;
        QTest::newRow("one-sided: no backs to reverse")
            << FaceOrder::FrontsOnly << true << u"1F 2F 1F* 2F*"_qs << 4;
        QTest::newRow("interleaved")
            << FaceOrder::Interleaved << false << u"1F 1B 2F 2B 1F* 1B* 2F* 2B*"_qs << 8;
        QTest::newRow("fronts, then backs")
            << FaceOrder::FrontsThenBacks << false << u"1F 2F 1F* 2F* 1B 2B 1B* 2B*"_qs << 4;
        // The stack turned over as a whole: the last front's back first. The copies are alike,
        // so the first copy's backs may come first.
        QTest::newRow("fronts, then backs reversed")
            << FaceOrder::FrontsThenBacks << true << u"1F 2F 1F* 2F* 2B 1B 2B* 1B*"_qs << 4;
    }

    // Every face of every copy once, in the job's order; a face of a later copy has the key of
    // the same face of the first, and no two faces of a copy share one.
    void facesComeInTheirOrder()
    {
        QFETCH(FaceOrder, order);
        QFETCH(bool, backsReversed);
        QFETCH(QString, faces);
        QFETCH(int, firstDocument);
        const CSheetOrder sheets(2, 2, order, backsReversed);
        QStringList shown;
        QMap<QString, int64_t> keys;
        for (int64_t i = 0; i < sheets.Count(); ++i) {
            const SheetFace face = sheets.At(i);
            shown.append(Shown(face));
            const QString which = Shown(face).remove(u'*');
            QCOMPARE(keys.value(which, face.key), face.key);
            keys.insert(which, face.key);
        }
        QCOMPARE(shown.join(u' '), faces);
        QCOMPARE(QSet<int64_t>(keys.cbegin(), keys.cend()).size(), keys.size());
        QCOMPARE(sheets.FirstDocument(), firstDocument);
        QCOMPARE(sheets.FacesPerCopy(), order == FaceOrder::FrontsOnly ? 2 : 4);
    }
};

QTEST_MAIN(SheetOrderTest)
#include "SheetOrderTest.moc"
