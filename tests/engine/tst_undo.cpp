#include "recorder.h"

#include "engine/autoplayer.h"

#include <QTest>

using namespace tavo;

namespace {
// Moves the suggested card, once; false when the suggestion is not an ordinary move.
bool moveSuggestion(GameEngine& g) {
    const auto [from, onto] = g.tipp();
    if (!cards::isValid(from) || !cards::isValid(onto) || !g.playing())
        return false;
    const int before = g.moves();
    AutoPlayer(g).dragToPile(from, g.card(onto).Tag);
    return g.moves() == before + 1 && !g.won() && !g.lost();
}
} // namespace

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void undoesBackToTheDeal_data();
    void undoesBackToTheDeal();
    void undoTakesBackTransfers();
    void undoOfKingMoveRestoresPoints();
    void undoAfterReshuffle();
    void newGameStartsANewUndoList();
};

void TestUndo::undoesBackToTheDeal_data() {
    QTest::addColumn<quint64>("seed");
    for (quint64 seed : {4ULL, 5ULL, 7ULL, 12ULL})
        QTest::addRow("seed %llu", seed) << seed;
}

void TestUndo::undoesBackToTheDeal() {
    QFETCH(quint64, seed);
    Recorder rec;
    GameEngine g(rec, std::make_unique<SeededRandom>(seed));
    g.firstGame();
    const BoardImage deal = boardImage(g);
    const int dealPoints = g.points();
    int k = 0;
    while (k < 3 && moveSuggestion(g))
        ++k;
    QVERIFY2(k == 3, "the seed should allow three moves");
    QCOMPARE(g.undoCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(g.control(ControlId::BtnUnddo).visible);
        QVERIFY(g.btn_unddoClick());
        QVERIFY(g.checkInvariants().isEmpty());
    }
    QVERIFY(boardImage(g) == deal);
    QCOMPARE(g.points(), dealPoints);
    QCOMPARE(g.moves(), 0);
    QVERIFY(!g.control(ControlId::BtnUnddo).visible);
    QVERIFY(g.btn_unddoClick()); // a fourth press does nothing
    QVERIFY(boardImage(g) == deal);
    QCOMPARE(g.moves(), 0);
}

// A move that freed an Ace (and what followed it): undo puts it all back.
void TestUndo::undoTakesBackTransfers() {
    Recorder rec;
    GameEngine g(rec, std::make_unique<SeededRandom>(1));
    g.firstGame();
    lay(g, karoAssUnderKreuzDame());
    const BoardImage before = boardImage(g);
    AutoPlayer(g).dragToPile(kreuz(12), 2);
    QCOMPARE(g.targetCount(1), 3);
    QCOMPARE(g.points(), 10 + 3 * 50);
    QVERIFY(g.btn_unddoClick());
    QVERIFY(boardImage(g) == before);
    QCOMPARE(g.targetCount(1), 0);
    QCOMPARE(g.pileCard(1, 1), karo(1));
    QCOMPARE(g.points(), 0);
    QCOMPARE(g.label(LabelId::Punkte).caption, QStringLiteral("Punkte:      0"));
    QCOMPARE(g.label(LabelId::Zug).caption, QStringLiteral("Züge:         0"));
    QVERIFY(g.checkInvariants().isEmpty());
}

// The King move earns nothing; undo must restore the points held just before
// it, not those before the last change of the points.
void TestUndo::undoOfKingMoveRestoresPoints() {
    Recorder rec;
    GameEngine g(rec, std::make_unique<SeededRandom>(1));
    g.firstGame();
    Layout l;
    l.targets = {0, 10, 13, 13, 10};
    l.piles[1] = {kreuz(11), kreuz(12), kreuz(13)};
    l.piles[10] = {karo(11), karo(13)};
    l.piles[11] = {karo(12)};
    lay(g, l);
    AutoPlayer player(g);
    player.dragToPile(karo(12), 10);
    QCOMPARE(g.points(), 10);
    player.dragToPile(kreuz(13), 5);
    QCOMPARE(g.pileCount(5), 1);
    QCOMPARE(g.points(), 10);
    QVERIFY(g.btn_unddoClick());
    QCOMPARE(g.points(), 10);
    QCOMPARE(g.pileCount(5), 0);
    QCOMPARE(g.pileCount(1), 3);
    QVERIFY(g.btn_unddoClick());
    QCOMPARE(g.points(), 0);
}

void TestUndo::undoAfterReshuffle() {
    for (quint64 seed = 1; seed < 200; ++seed) {
        Recorder rec;
        GameEngine g(rec, std::make_unique<SeededRandom>(seed));
        g.firstGame();
        if (!moveSuggestion(g))
            continue;
        const BoardImage beforeSecond = boardImage(g);
        const int pointsBeforeSecond = g.points();
        if (!moveSuggestion(g))
            continue;
        g.bild_goClick();
        if (g.won() || g.lost() || !g.playing())
            continue;
        QVERIFY(g.btn_unddoClick());
        if (g.label(LabelId::Mischen).Tag != 0)
            continue; // the restored board happens to have no move: try another seed
        QVERIFY(boardImage(g) == beforeSecond);
        QCOMPARE(g.points(), pointsBeforeSecond);
        QCOMPARE(g.moves(), 1);
        QCOMPARE(g.label(LabelId::Mischen).caption,
                 QStringLiteral("Du darfst noch\r\n2 mal mischen"));
        QCOMPARE(g.reshufflesUsed(), 1);
        QVERIFY(g.checkInvariants().isEmpty());
        return;
    }
    QFAIL("no suitable seed");
}

void TestUndo::newGameStartsANewUndoList() {
    for (quint64 seed = 1; seed < 100; ++seed) {
        Recorder rec;
        GameEngine g(rec, std::make_unique<SeededRandom>(seed));
        g.firstGame();
        if (!moveSuggestion(g))
            continue;
        QVERIFY(g.control(ControlId::BtnUnddo).visible);
        QVERIFY(g.newGame());
        QVERIFY(!g.control(ControlId::BtnUnddo).visible);
        QCOMPARE(g.undoCount(), 0);
        const BoardImage deal = boardImage(g);
        if (!moveSuggestion(g))
            continue;
        QVERIFY(g.btn_unddoClick());
        QVERIFY(boardImage(g) == deal);
        return;
    }
    QFAIL("no suitable seed");
}

QTEST_APPLESS_MAIN(TestUndo)
#include "tst_undo.moc"
