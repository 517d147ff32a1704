#include "recorder.h"

#include "engine/autoplayer.h"

#include <QTest>

using namespace tavo;

namespace {
// Cards by the lower pile the deal laid them on (transferred cards keep that pile in `Tag`).
std::array<QList<int>, kPileCount + 1> dealtPiles(const GameEngine& g,
                                                  const QList<int>& only = {}) {
    std::array<QList<int>, kPileCount + 1> piles;
    for (int n = 1; n <= cards::kCount; ++n) {
        const int s = g.card(n).Tag;
        if ((only.isEmpty() || only.contains(n)) && s >= 1 && s <= kPileCount)
            piles[std::size_t(s)].append(n);
    }
    return piles;
}

int cardsOnTargets(const GameEngine& g) {
    int total = 0;
    for (int t = 1; t <= kTargetCount; ++t)
        total += g.targetCount(t);
    return total;
}
} // namespace

class TestDeal : public QObject {
    Q_OBJECT
private slots:
    void dealShape_data();
    void dealShape();
    void goldenDeal_data();
    void goldenDeal();
    void reshuffleOfFortyCards();
    void reshuffleKeepsMovesPointsAndUndo();
    void reshufflesLeftByLevel_data();
    void reshufflesLeftByLevel();
    void lastReshuffleSwitchesToStop();
    void firstGameScoresNoTransfers();
    void laterGameScoresDealTransfers();
    void resetClearsTheGame();
};

void TestDeal::dealShape_data() {
    QTest::addColumn<quint64>("seed");
    for (quint64 seed : {1ULL, 2ULL, 99ULL, 123456789ULL})
        QTest::addRow("seed %llu", seed) << seed;
}

void TestDeal::dealShape() {
    QFETCH(quint64, seed);
    Recorder rec;
    GameEngine g(rec, std::make_unique<SeededRandom>(seed));
    QVERIFY(g.firstGame());
    const auto piles = dealtPiles(g);
    for (int s = 1; s <= 17; ++s)
        QCOMPARE(piles[std::size_t(s)].size(), 3);
    QCOMPARE(piles[18].size(), 1);
    QVERIFY2(g.checkInvariants().isEmpty(), qPrintable(g.checkInvariants().join(u'\n')));
    QCOMPARE(g.moves(), 0);
    QCOMPARE(g.undoCount(), 0);
    QVERIFY(g.playing());
    QVERIFY(g.startupDone());
    QVERIFY(g.clockRunning());
    // The first deal shows no busy cursor and makes no pauses.
    QVERIFY(!rec.cursors.contains(ScreenCursor::Busy));
    QCOMPARE(rec.delays, 0);
    // Card names of the deal never reach the bird: forwarding is paused and restored.
    QVERIFY(!rec.forwarding.isEmpty());
    QCOMPARE(rec.forwarding.last(), true);
}

// One seed gives one deal everywhere; these pin it.
void TestDeal::goldenDeal_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<QList<int>>("pile1");
    QTest::addColumn<QList<int>>("pile9");
    QTest::addColumn<QList<int>>("pile18");
    QTest::addRow("seed 3") << quint64(3) << QList<int>{42, 47, 50} << QList<int>{11, 12, 25}
                            << QList<int>{7};
    QTest::addRow("seed 77") << quint64(77) << QList<int>{10, 44, 51} << QList<int>{5, 9, 38}
                             << QList<int>{6};
}

void TestDeal::goldenDeal() {
    QFETCH(quint64, seed);
    Recorder rec;
    GameEngine g(rec, std::make_unique<SeededRandom>(seed));
    g.firstGame();
    const auto piles = dealtPiles(g);
    QTEST(piles[1], "pile1");
    QTEST(piles[9], "pile9");
    QTEST(piles[18], "pile18");
}

void TestDeal::reshuffleOfFortyCards() {
    Recorder rec;
    GameEngine g(rec, std::make_unique<SeededRandom>(5));
    g.firstGame();
    Layout l;
    l.targets = {0, 3, 3, 3, 3};
    QList<int> lower;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 4; rank <= 13; ++rank)
            lower << suit * 13 + rank;
    for (int i = 0; i < lower.size(); ++i)
        l.piles[1 + i / 3].push_back(lower[i]);
    lay(g, l, false);
    QVERIFY(g.bild_goClick());
    const auto piles = dealtPiles(g, lower);
    for (int s = 1; s <= 13; ++s)
        QCOMPARE(piles[std::size_t(s)].size(), 3);
    QCOMPARE(piles[14].size(), 1);
    for (int s = 15; s <= 18; ++s)
        QCOMPARE(piles[std::size_t(s)].size(), 0);
    QVERIFY(g.checkInvariants().isEmpty());
    // Every redealt card counts as moved: it earns the lower transfer rate later.
    for (int n : lower)
        QVERIFY(g.card(n).FMoved);
    QCOMPARE(g.reshufflesUsed(), 1);
    QCOMPARE(rec.birdShowHint, (QList<bool>{false, true}));
    QCOMPARE(g.screenCursor(), ScreenCursor::Normal);
    QVERIFY(g.cardHandlersAttached());
}

void TestDeal::reshuffleKeepsMovesPointsAndUndo() {
    Recorder rec;
    GameEngine g(rec, std::make_unique<SeededRandom>(11));
    g.firstGame();
    AutoPlayer player(g);
    QVERIFY(player.step());
    const int moves = g.moves();
    const int undo = g.undoCount();
    const int points = g.points();
    QVERIFY(moves >= 1);
    g.bild_goClick();
    QCOMPARE(g.moves(), moves);
    QCOMPARE(g.undoCount(), undo);
    // Transfers after the reshuffle may add points, never take any.
    QVERIFY(g.points() >= points);
}

void TestDeal::reshufflesLeftByLevel_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("caption");
    QTest::addRow("level 1") << 1 << "Du darfst noch\r\n3 mal mischen";
    QTest::addRow("level 2") << 2 << "Du darfst noch\r\n2 mal mischen";
    QTest::addRow("level 3") << 3 << "Du darfst noch\r\n1 mal mischen";
}

void TestDeal::reshufflesLeftByLevel() {
    QFETCH(int, level);
    // Find a seed whose deal leaves a move, so the label shows the count.
    for (quint64 seed = 1; seed < 50; ++seed) {
        Recorder rec;
        GameEngine g(rec, std::make_unique<SeededRandom>(seed));
        g.btn_stufeClick(level);
        g.firstGame();
        if (g.label(LabelId::Mischen).Tag != 0)
            continue;
        QTEST(g.label(LabelId::Mischen).caption, "caption");
        QVERIFY(g.control(ControlId::BildGo).visible);
        QVERIFY(!g.control(ControlId::BildStop).visible);
        return;
    }
    QFAIL("no deal with a move found");
}

void TestDeal::lastReshuffleSwitchesToStop() {
    for (quint64 seed = 1; seed < 200; ++seed) {
        Recorder rec;
        GameEngine g(rec, std::make_unique<SeededRandom>(seed));
        g.firstGame();
        for (int i = 0; i < 3; ++i)
            QVERIFY(g.bild_goClick());
        if (g.lost() || g.label(LabelId::Mischen).Tag != 0 || g.tipp()[0] == 0 || g.tipp()[1] == 0)
            continue; // want a game that goes on with an ordinary suggestion
        QVERIFY(!g.control(ControlId::BildGo).visible);
        QVERIFY(g.control(ControlId::BildStop).visible);
        QCOMPARE(g.control(ControlId::BildStop).Hint,
                 QStringLiteral("Du kannst nicht mehr mischen!"));
        QCOMPARE(g.label(LabelId::Mischen).caption,
                 QStringLiteral("Du darfst jetzt\r\nnicht mehr mischen"));
        QVERIFY(!g.bild_goClick()); // the picture is gone: no fourth reshuffle
        QCOMPARE(g.reshufflesUsed(), 3);

        AutoPlayer(g).step();
        if (g.moves() != 1 || g.won() || g.lost())
            continue;
        QVERIFY(g.btn_unddoClick());
        QCOMPARE(g.moves(), 0);
        QCOMPARE(g.label(LabelId::Mischen).caption,
                 QStringLiteral("Du darfst jetzt\r\nnicht mehr mischen"));
        QCOMPARE(g.reshufflesUsed(), 3); // undo gives no reshuffle back
        return;
    }
    QFAIL("no suitable seed");
}

void TestDeal::firstGameScoresNoTransfers() {
    for (quint64 seed = 1; seed < 200; ++seed) {
        Recorder rec;
        GameEngine g(rec, std::make_unique<SeededRandom>(seed));
        rec.engine = &g;
        g.firstGame();
        if (cardsOnTargets(g) == 0)
            continue;
        QCOMPARE(g.points(), 0);
        // Not animated either: no card slides up to a target pile.
        for (const QPoint& to : rec.moveTargets)
            QVERIFY(to.y() >= board::kLowerAreaTop);
        return;
    }
    QFAIL("no first deal with a transfer");
}

void TestDeal::laterGameScoresDealTransfers() {
    for (quint64 seed = 1; seed < 200; ++seed) {
        Recorder rec;
        GameEngine g(rec, std::make_unique<SeededRandom>(seed));
        g.firstGame();
        g.btn_stufeClick(2);
        QVERIFY(g.newGame());
        const int transferred = cardsOnTargets(g);
        if (transferred == 0)
            continue;
        QCOMPARE(g.points(), transferred * 3 * 25); // level 2, never moved: 75 each
        QCOMPARE(g.moves(), 0);
        QCOMPARE(g.label(LabelId::Punkte).caption,
                 QStringLiteral("Punkte:      ") + QString::number(transferred * 75));
        return;
    }
    QFAIL("no later deal with a transfer");
}

void TestDeal::resetClearsTheGame() {
    Recorder rec;
    GameEngine g(rec, std::make_unique<SeededRandom>(8));
    g.firstGame();
    AutoPlayer player(g);
    for (int i = 0; i < 3; ++i)
        player.step();
    g.bild_goClick();
    QVERIFY(g.newGame());
    QCOMPARE(g.moves(), 0);
    QCOMPARE(g.undoCount(), 0);
    QCOMPARE(g.reshufflesUsed(), 0);
    QVERIFY(!g.control(ControlId::BtnUnddo).visible);
    QVERIFY(g.control(ControlId::BildGo).visible || g.label(LabelId::Mischen).Tag != 0);
    QCOMPARE(g.label(LabelId::Bonus).caption, QStringLiteral("Zeitbonus:  0"));
    QCOMPARE(g.label(LabelId::Zug).caption, QStringLiteral("Züge:         0"));
    QVERIFY(g.checkInvariants().isEmpty());
}

QTEST_APPLESS_MAIN(TestDeal)
#include "tst_deal.moc"
