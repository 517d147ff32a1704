// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixture.h"

#include <QTest>

using namespace tavo;

// Drives a whole Game fixture; the tests move the engine's clock by setting game.now and then
// calling t_kopfTimer, the tick that recomputes bonus and play time.
class TestScore : public QObject {
    Q_OBJECT
private slots:
    void timeBonus_data();
    void timeBonus();
    void addPointsZeroResets();
    void totalAndBonusLabels();
    void levelChangeKeepsTheGame();
};

// Whole seconds count, so 60,999 ms is still 60 s and keeps the full 1000; the rows then expect
// 800 at 61 s, 700 at 95 s, 200 at 300 s, 10 at 540 s and 0 from 541 s, with hours in the time
// text running past 24.
void TestScore::timeBonus_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<QString>("time");
    QTest::addRow("0 s") << qint64(0) << 0 << "00:00:00";
    QTest::addRow("1 s") << qint64(1'000) << 1000 << "00:00:01";
    QTest::addRow("60 s") << qint64(60'999) << 1000 << "00:01:00";
    QTest::addRow("61 s") << qint64(61'000) << 800 << "00:01:01";
    QTest::addRow("95 s") << qint64(95'000) << 700 << "00:01:35";
    QTest::addRow("300 s") << qint64(300'000) << 200 << "00:05:00";
    QTest::addRow("301 s") << qint64(301'000) << 100 << "00:05:01";
    QTest::addRow("540 s") << qint64(540'000) << 10 << "00:09:00";
    QTest::addRow("541 s") << qint64(541'000) << 0 << "00:09:01";
    // A game across midnight keeps counting: the clock is monotonic.
    QTest::addRow("25 hours") << qint64(25 * 3'600'000LL) << 0 << "25:00:00";
}

void TestScore::timeBonus() {
    QFETCH(qint64, ms);
    QFETCH(int, bonus);
    QFETCH(QString, time);
    Game game({.seed = 4, .deal = false});
    game.now = 86'000'000; // shortly before a day's end, as seen by a time-of-day clock
    // firstGame starts the play time at this now, so the later tick measures exactly ms.
    game.g.firstGame();
    game.now += ms;
    game.g.t_kopfTimer();
    QCOMPARE(game.g.bonus(), bonus);
    QCOMPARE(game.g.playTimeText(), time);
    QCOMPARE(game.g.label(LabelId::Time).caption, QStringLiteral("Spielzeit:    ") + time);
}

void TestScore::addPointsZeroResets() {
    Game game({.seed = 4});
    game.g.addBonusPoints(5);
    game.g.addBonusPoints(5);
    QCOMPARE(game.g.points(), 10);
    game.g.addBonusPoints(0); // zero always means "back to 0"
    QCOMPARE(game.g.points(), 0);
    QCOMPARE(game.g.label(LabelId::Punkte).caption, QStringLiteral("Punkte:      0"));
}

// The total counts the bonus only once a move has been made; the bonus label
// changes only while a game with moves runs; the clock tick leaves the total alone.
void TestScore::totalAndBonusLabels() {
    // Searches seeds 1..99 for a deal whose suggested move has valid cards on both ends and that
    // starts with 0 points; any other seed is skipped.
    for (quint64 seed = 1; seed < 100; ++seed) {
        Game game({.seed = seed});
        const auto [from, onto] = game.g.tipp();
        if (!cards::isValid(from) || !cards::isValid(onto) || game.g.points() != 0)
            continue;
        game.now = 30'000;
        // At 30 s the bonus table would give 1000, yet the label stays at 0 because no move has
        // been made.
        game.g.t_kopfTimer();
        QCOMPARE(game.g.label(LabelId::Bonus).caption, QStringLiteral("Zeitbonus:  0"));
        game.g.addBonusPoints(5);
        // Before a move the total is the points alone: 0 + 5.
        QCOMPARE(game.g.label(LabelId::GesamtPunkte).caption, QStringLiteral("Punkte ges.: 5"));
        game.player.dragToPile(from, game.g.card(onto).Tag);
        if (game.g.moves() != 1 || !game.g.playing())
            continue;
        const int points = game.g.points();
        game.now = 100'000;
        game.g.t_kopfTimer();
        // 100 s after the start the bonus is 700; the total takes it in as points + 5 + 700 only
        // with the next change of points, not with the tick.
        QCOMPARE(game.g.label(LabelId::Bonus).caption, QStringLiteral("Zeitbonus: 700"));
        const QString total = game.g.label(LabelId::GesamtPunkte).caption; // the tick leaves it
        game.g.t_kopfTimer();
        QCOMPARE(game.g.label(LabelId::GesamtPunkte).caption, total);
        game.g.addBonusPoints(5);
        QCOMPARE(game.g.label(LabelId::GesamtPunkte).caption,
                 QStringLiteral("Punkte ges.: ") + QString::number(points + 5 + 700));
        return;
    }
    QFAIL("no suitable seed");
}

// A valid level change is recorded once in rec.levels and leaves board and points as they were;
// level 4 is refused with false and the level stays 2.
void TestScore::levelChangeKeepsTheGame() {
    Game game({.seed = 6});
    const BoardImage before = boardImage(game.g);
    const int points = game.g.points();
    QVERIFY(game.g.btn_stufeClick(2));
    QCOMPARE(game.g.level(), 2);
    QCOMPARE(game.rec.levels, QList<int>{2});
    QVERIFY(boardImage(game.g) == before);
    QCOMPARE(game.g.points(), points);
    QVERIFY(!game.g.btn_stufeClick(4));
    QCOMPARE(game.g.level(), 2);
}

QTEST_APPLESS_MAIN(TestScore)
#include "tst_score.moc"
