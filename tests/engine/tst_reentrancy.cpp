// Operations wait with events flowing; whatever the player does meanwhile must
// not change the board half-way through.
#include "recorder.h"

#include "engine/autoplayer.h"

#include <QTest>

using namespace tavo;

class TestReentrancy : public QObject {
    Q_OBJECT
private slots:
    void commandsDuringAnOperationAreRefused_data();
    void commandsDuringAnOperationAreRefused();
    void keysAfterTheOperationWorkAgain();
};

void TestReentrancy::commandsDuringAnOperationAreRefused_data() {
    QTest::addColumn<QString>("operation");
    for (const char* op : {"deal", "reshuffle", "fan", "target fan", "suggestion", "drop"})
        QTest::addRow("%s", op) << QString::fromLatin1(op);
}

void TestReentrancy::commandsDuringAnOperationAreRefused() {
    QFETCH(QString, operation);
    for (quint64 seed = 1; seed < 300; ++seed) {
        Recorder rec;
        GameEngine g(rec, std::make_unique<SeededRandom>(seed));
        g.setSound(true); // tones may dispatch events too
        g.firstGame();
        AutoPlayer player(g);
        // Preconditions for the operation under test.
        if (operation == QLatin1String("target fan")) {
            int t = 1;
            while (t <= kTargetCount && g.targetCount(t) < 2)
                ++t;
            if (t > kTargetCount)
                continue;
        }
        const auto [from, onto] = g.tipp();
        if (operation == QLatin1String("drop") && (!cards::isValid(from) || !cards::isValid(onto)))
            continue;
        if (operation == QLatin1String("fan") && g.pileCount(1) < 2)
            continue;
        if (operation == QLatin1String("suggestion") && g.tippHint().isEmpty())
            continue;

        int attempts = 0;
        QStringList accepted;
        rec.onWait = [&](int) {
            ++attempts;
            const BoardImage before = boardImage(g);
            const int moves = g.moves();
            const int points = g.points();
            if (g.newGame())
                accepted << QStringLiteral("new game");
            if (g.btn_unddoClick())
                accepted << QStringLiteral("undo");
            if (g.bild_goClick())
                accepted << QStringLiteral("reshuffle");
            if (g.btn_stufeClick(3))
                accepted << QStringLiteral("level");
            const int top = g.topCard(2) > 0 ? g.topCard(2) : g.topCard(3);
            if (top > 0) {
                player.dragTo(top, pileSpot(5));
                player.autoPlace(top);
            }
            g.SlotClick(4);
            g.back_oben_Click(1);
            g.p_karten_MouseDown(MouseButton::Right);
            if (!(boardImage(g) == before) || g.moves() != moves || g.points() != points)
                accepted << QStringLiteral("a board change");
        };
        if (operation == QLatin1String("deal")) {
            QVERIFY(g.newGame());
        } else if (operation == QLatin1String("reshuffle")) {
            if (!g.control(ControlId::BildGo).visible)
                continue;
            QVERIFY(g.bild_goClick());
        } else if (operation == QLatin1String("fan")) {
            g.SlotClick(1);
        } else if (operation == QLatin1String("target fan")) {
            for (int t = 1; t <= kTargetCount; ++t)
                if (g.targetCount(t) >= 2) {
                    g.back_oben_Click(t);
                    break;
                }
        } else if (operation == QLatin1String("suggestion")) {
            g.p_karten_MouseDown(MouseButton::Right);
        } else if (operation == QLatin1String("drop")) {
            player.dragToPile(from, g.card(onto).Tag);
            QCOMPARE(g.moves(), 1);
        }
        rec.onWait = nullptr;
        QVERIFY2(attempts > 0, "the operation never waited");
        QVERIFY2(accepted.isEmpty(), qPrintable(accepted.join(QStringLiteral(", "))));
        QVERIFY2(g.checkInvariants().isEmpty(), qPrintable(g.checkInvariants().join(u'\n')));
        QVERIFY(!g.busy());
        QCOMPARE(g.level(), 1);
        return;
    }
    QFAIL("no suitable seed");
}

// Refusal lasts only as long as the operation: afterwards commands work.
void TestReentrancy::keysAfterTheOperationWorkAgain() {
    Recorder rec;
    GameEngine g(rec, std::make_unique<SeededRandom>(3));
    g.firstGame();
    bool refused = false;
    rec.onWait = [&](int) { refused = refused || !g.btn_stufeClick(2); };
    QVERIFY(g.newGame());
    rec.onWait = nullptr;
    QVERIFY(refused);
    QCOMPARE(g.level(), 1);
    QVERIFY(g.btn_stufeClick(2));
    QVERIFY(g.newGame());
}

QTEST_APPLESS_MAIN(TestReentrancy)
#include "tst_reentrancy.moc"
