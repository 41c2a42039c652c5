// SPDX-License-Identifier: GPL-3.0-or-later
// The question between the fronts and the backs of two-sided sheets on a printer that prints one
// side: it names the edge the stack turns over and says which side goes up, and its answer
// decides whether the backs follow.

#include "render/PageStyle.h"
#include "support/Dialog.h"
#include "ui/PrintRun.h"

#include <QTest>
#include <QWidget>
#include <optional>

using namespace saegimteul;

using namespace Qt::StringLiterals;

class TurnStackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theQuestionNamesTheEdge_data()
    {
        QTest::addColumn<FlipEdge>("edge");
        QTest::addColumn<QString>("turn");
        QTest::newRow("long edge")
            << FlipEdge::Long
            << u"앞면이 인쇄된 종이 묶음을 나온 그대로 긴 쪽 가장자리로 뒤집어 다시 넣으세요."_s;
        QTest::newRow("short edge")
            << FlipEdge::Short
            << u"앞면이 인쇄된 종이 묶음을 나온 그대로 짧은 쪽 가장자리로 뒤집어 다시 넣으세요."_s;
    }

    // A job that has printed its fronts asks over its owner, in the program's box with "확인"
    // and "취소", how the stack goes back; "확인" lets the job go on with the backs.
    void theQuestionNamesTheEdge()
    {
        QFETCH(FlipEdge, edge);
        QFETCH(QString, turn);
        QWidget owner;
        owner.show();
        std::optional<bool> answered;
        const auto job = [&](const std::function<bool(int64_t, int64_t)>&, const SheetSetup& setup,
                             std::error_code*) {
            answered = setup.turnStack && setup.turnStack();
            return PrintResult::Sent;
        };
        CPrintRun run(&owner, nullptr, 2, job, {}, edge);
        bool ended = false;
        connect(&run, &CPrintRun::Ended, &owner, [&] { ended = true; });
        const SeenBox seen = RunDismissingBoxes([&] {
            QCOMPARE(run.Start(), RunStart::Started);
            QTRY_VERIFY_WITH_TIMEOUT(ended, 60000);
        });
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.title, u"새김틀"_s);
        QCOMPARE(seen.text,
                 u"앞면을 모두 인쇄했습니다. 종이를 넣은 뒤 확인을 누르면 뒷면을 인쇄합니다.\n"_s +
                     turn +
                     u"\n어느 면에 인쇄되는지는 프린터마다 달라 알 수 없으니, 보정 용지로 먼저 "
                     u"확인하세요."_s);
        QCOMPARE(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(seen.parent, &owner);
        QCOMPARE(answered, std::optional(true));
    }
};

QTEST_MAIN(TurnStackTest)
#include "TurnStackTest.moc"
