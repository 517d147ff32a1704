// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/insect.h"

#include <QtTest>

#include <deque>

using namespace tavo;

namespace {

// Hands out the given draws in order, checks each bound, and counts them.
struct Script {
    // Draws queued by a test, handed out front first; once the queue runs dry every further draw
    // returns 0, so tests only script the draws they care about.
    std::deque<int> draws;
    QList<int> bounds;
    TInsectWalk::Random random() {
        return [this](int bound) {
            // The bound is recorded even when the queue is empty, so tests can count draws without
            // scripting them.
            bounds << bound;
            if (draws.empty())
                return 0;
            const int r = draws.front();
            draws.pop_front();
            return r;
        };
    }
};

// Board size shared by every test; the expected positions below fit it, for example the x bound of
// 774 is 834 - 60 and the bottom start y of 460 is 520 - 60.
const QSize kBoard(834, 520);

} // namespace

class TestInsect : public QObject {
    Q_OBJECT

private slots:
    void start_data();
    void start();
    void step_data();
    void step();
    void legsTakeTurns();
    void drawsOnEveryTickOnlyWhileOn();
    void caughtOrOffStartsAgain();
};

void TestInsect::start_data() {
    // The four draws one start consumes, in order; start() checks their bounds are 101, 4, 774 and
    // 2.
    QTest::addColumn<QList<int>>("draws"); // r, kind, x, side
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QString>("kind");
    // An x draw of 9 is replaced by the board middle, 834 / 2 = 417; side 0 gives y 3 heading 180,
    // side 1 gives y 460 heading 0.
    QTest::addRow("x below 10 starts in the middle, top edge heading down")
        << QList<int>{0, 0, 9, 0} << QPoint(417, 3) << 180.0 << "fliege";
    QTest::addRow("x of 10 stays") << QList<int>{0, 2, 10, 0} << QPoint(10, 3) << 180.0 << "fliege";
    // Kind draw 3 gives "kaefer", while draws 0, 1 and 2 in the other rows give "fliege".
    QTest::addRow("beetle at the bottom heading up")
        << QList<int>{55, 3, 200, 1} << QPoint(200, 460) << 0.0 << "kaefer";
    QTest::addRow("largest x") << QList<int>{0, 1, 773, 1} << QPoint(773, 460) << 0.0 << "fliege";
}

void TestInsect::start() {
    QFETCH(QList<int>, draws);
    Script script;
    script.draws.assign(draws.begin(), draws.end());
    TInsectWalk walk(kBoard, script.random());
    // The first tick with both flags true starts the walk, so all four draws happen here.
    walk.tick(true, true);
    QCOMPARE(script.bounds, (QList<int>{101, 4, 774, 2}));
    QVERIFY(walk.out());
    QTEST(walk.pos(), "pos");
    QTEST(walk.angle(), "angle");
    QTEST(walk.kindText(), "kind");
    // A fresh start shows picture 0 with leg marker 1.
    QCOMPARE(walk.picture(), 0);
    QCOMPARE(walk.legMarker(), 1);
}

// Each row steps once from a placed insect with a single draw; headings count counterclockwise
// from up (90 is left, 270 right) and one step moves 3 pixels on each changed axis.
void TestInsect::step_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<double>("heading");
    QTest::addColumn<int>("r");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<double>("angle");
    const QPoint mid(100, 200);
    QTest::addRow("up") << mid << 0.0 << 0 << QPoint(100, 197) << 0.0;
    QTest::addRow("up-left") << mid << 45.0 << 0 << QPoint(97, 197) << 45.0;
    QTest::addRow("left") << mid << 90.0 << 0 << QPoint(97, 200) << 90.0;
    QTest::addRow("down-left") << mid << 135.0 << 0 << QPoint(97, 203) << 135.0;
    QTest::addRow("down") << mid << 180.0 << 0 << QPoint(100, 203) << 180.0;
    QTest::addRow("down-right") << mid << 225.0 << 0 << QPoint(103, 203) << 225.0;
    QTest::addRow("right") << mid << 270.0 << 0 << QPoint(103, 200) << 270.0;
    QTest::addRow("up-right") << mid << 315.0 << 0 << QPoint(103, 197) << 315.0;
    // Draws 20 and 100 subtract 45 degrees (0 wraps to 315), draw 10 adds 45, and draws 0 and 21
    // keep the heading, as do 90 at heading 90.
    QTest::addRow("right turn from 0 gives 315") << mid << 0.0 << 20 << QPoint(103, 197) << 315.0;
    QTest::addRow("right turn from 180") << mid << 180.0 << 100 << QPoint(97, 203) << 135.0;
    QTest::addRow("left turn from 45") << mid << 45.0 << 10 << QPoint(97, 200) << 90.0;
    QTest::addRow("no left turn from 90") << mid << 90.0 << 90 << QPoint(97, 200) << 90.0;
    QTest::addRow("other draws do not turn") << mid << 0.0 << 21 << QPoint(100, 197) << 0.0;
    // The move comes first, then the edge rules: 5 - 3 = 2 lies above 3, so y snaps to 0 and the
    // heading flips to 180, while 6 - 3 = 3 stays.
    QTest::addRow("top edge: to 0, heading down")
        << QPoint(100, 5) << 0.0 << 0 << QPoint(100, 0) << 180.0;
    QTest::addRow("top 3 is still inside") << QPoint(100, 6) << 0.0 << 0 << QPoint(100, 3) << 0.0;
    // 459 + 3 = 462 passes 460, so y is set back to 460 heading 0; likewise 20 - 3 = 17 becomes 19
    // heading 270, and 773 + 3 = 776 becomes 774 heading 90.
    QTest::addRow("bottom edge: back to 460, heading up")
        << QPoint(100, 459) << 180.0 << 0 << QPoint(100, 460) << 0.0;
    QTest::addRow("left edge: 19, heading right")
        << QPoint(20, 200) << 90.0 << 0 << QPoint(19, 200) << 270.0;
    QTest::addRow("right edge: 774, heading left")
        << QPoint(773, 200) << 270.0 << 0 << QPoint(774, 200) << 90.0;
    // (18, 2) at 45 moves to (15, -1): the top rule sets y 0 and heading 180, then the left rule
    // sets x 19 and overrides the heading with 270.
    QTest::addRow("corner: top rule, then the left one wins")
        << QPoint(18, 2) << 45.0 << 0 << QPoint(19, 0) << 270.0;
    QTest::addRow("bottom-right corner: the right rule wins")
        << QPoint(773, 459) << 225.0 << 0 << QPoint(774, 460) << 90.0;
}

void TestInsect::step() {
    QFETCH(QPoint, from);
    QFETCH(double, heading);
    QFETCH(int, r);
    Script script;
    script.draws = {r};
    TInsectWalk walk(kBoard, script.random());
    // Placing skips the four start draws, so the one scripted draw is the one the step uses.
    walk.place(from, heading);
    walk.tick(true, true);
    QTEST(walk.pos(), "to");
    QTEST(walk.angle(), "angle");
}

void TestInsect::legsTakeTurns() {
    Script script;
    TInsectWalk walk(kBoard, script.random());
    // Later draws come from the empty queue and are all 0, which keeps the heading unchanged.
    walk.tick(true, true); // starts with the first picture, the second next
    QList<int> pictures;
    for (int i = 0; i < 4; ++i) {
        walk.tick(true, true);
        pictures << walk.picture();
    }
    QCOMPARE(pictures, (QList<int>{1, 0, 1, 0}));
}

// A start takes four draws and each further step one; a tick with either flag false takes none.
void TestInsect::drawsOnEveryTickOnlyWhileOn() {
    Script script;
    TInsectWalk walk(kBoard, script.random());
    walk.tick(true, true);
    QCOMPARE(script.bounds.size(), 4);
    walk.tick(true, true);
    walk.tick(true, true);
    QCOMPARE(script.bounds.size(), 6);
    walk.tick(false, true);
    walk.tick(true, false);
    QCOMPARE(script.bounds.size(), 6);
}

void TestInsect::caughtOrOffStartsAgain() {
    Script script;
    TInsectWalk walk(kBoard, script.random());
    walk.tick(true, true);
    // Catching ends the walk; the next tick with both flags on starts over and takes four new
    // draws.
    walk.catchIt();
    QVERIFY(!walk.out());
    script.draws = {0, 3, 300, 1};
    walk.tick(true, true);
    QVERIFY(walk.out());
    QCOMPARE(walk.pos(), QPoint(300, 460));
    // A tick with the second flag false leaves marker() at 0.
    walk.tick(true, false);
    QCOMPARE(walk.marker(), 0);
}

QTEST_GUILESS_MAIN(TestInsect)
#include "tst_insect.moc"
