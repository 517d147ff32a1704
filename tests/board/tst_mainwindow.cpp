// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/apphint.h"
#include "board/mainwindow.h"
#include "board/multimediatimer.h"
#include "board/playingcards.h"
#include "windowfixture.h"

#include "engine/autoplayer.h"
#include "services/gamesettings.h"
#include "services/leaderboard.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <optional>
#include <stdexcept>

using namespace tavo;

namespace {

// Tests the main game window TFrmTavo64 through its widgets and real mouse and key events: layout,
// resizing, the first deal, dragging and right clicks on cards, hover highlights and hints, the
// menu, keys, skins, accessibility, error boxes, timers and a won game. init prepares a fresh case
// and a ShownMessages recorder, and open builds the window from a seed, 1 unless given. Many board
// tests first call layDame, which puts the engine into a fixed position where the Karo Dame may go
// onto the Karo König, then compare engine state, card widget places and the score labels. Card
// numbers come from kreuz and karo: Kreuz rank r is card r, Karo rank r is card 13 + r.
constexpr int karo(int rank) {
    return 13 + rank;
}
// The Kreuz cards are numbered 1 to 13 by rank.
constexpr int kreuz(int rank) {
    return rank;
}

// Reads a stored setting as text, for example the skin index F2 has saved.
QString stored(const char* name) {
    return ReadRegString(AppRegKey(), QLatin1String(name));
}

// A board on which the Karo Dame (alone on pile 10) may go onto the Karo König
// (on top of pile 9), and nothing moves by itself afterwards.
GameEngine::PileLists damePosition(std::array<int, kTargetCount + 1>& targets) {
    GameEngine::PileLists piles;
    // Element 0 stays 0; the others are how many cards lie on each target, and target 1 (Karo)
    // holds 10, so Karo Bube, Dame and König are still out.
    targets = {0, 10, 13, 13, 9};
    // Four Kreuz cards with the Bube on top, so a Dame dropped here is refused, and slot i_2's
    // hint counts 4 cards.
    piles[2] = {kreuz(10), kreuz(12), kreuz(13), kreuz(11)};
    // The last card is the top one: the König covers the Bube.
    piles[9] = {karo(11), karo(13)};
    piles[10] = {karo(12)};
    return piles;
}

// Top-left corner of a card lying in slot s: the slot's corner plus the card insets, both the drag
// target and the widget's expected place.
QPoint spotOf(int s) {
    const QRect r = board::slotRect(s);
    return {r.left() + board::kCardInsetX, r.top() + board::kCardInsetY};
}

QPoint placeOf(const TPlayingCards* c) {
    return c->pos();
}

// Deals like a seeded source until told to fail; from then on every draw raises.
class FailingRandom : public RandomSource {
public:
    // Does nothing, so the deals stay those of the seed 1 source.
    void seedFromClock() override {}
    int bounded(int bound) override {
        // Once fail is set, every draw throws; unexpectedErrorIsReported starts a new game after
        // that.
        if (fail)
            throw std::runtime_error("Zufallszahl nicht verfügbar");
        return inner.bounded(bound);
    }
    bool fail = false;

private:
    SeededRandom inner{1};
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void hintsSettingPlacesBirdAndTitle_data();
    void hintsSettingPlacesBirdAndTitle();
    void refusesEveryResize();
    void firstShowDealsOnce();

    void dragOntoSuccessor();
    void refusedDropJumpsBackAndCosts();
    void rightDoubleClickPlacesCard();
    void cardWidgetsFollowTheEngine();
    void slotHighlightOnHover_data();
    void slotHighlightOnHover();
    void suggestionOnRightClick_data();
    void suggestionOnRightClick();
    void targetPileTellsItsCount();

    void menuOpensOnHoverAndClosesOnBoard();
    void levelTwoLeavesGameUnchanged();
    void newGameClosesMenuAndDeals();

    void keys_data();
    void keys();
    void keysDuringADealDoNothingAfterwards();

    void skinAtStartAndF2_data();
    void skinAtStartAndF2();
    void skinColourRule();

    void hintFromWidgetUnderMouse_data();
    void hintFromWidgetUnderMouse();
    void hintChangesOnlyWhenDifferent();
    void hintOfAncestorAfterBar_data();
    void hintOfAncestorAfterBar();
    void hoverCursor();
    void accessibleNames_data();
    void accessibleNames();

    void unexpectedErrorIsReported_data();
    void unexpectedErrorIsReported();

    void timersRestWhileTheWindowCannotBeSeen();
    void aTickThatChangesNothingPaintsNothing();
    void aWonGameOffersTheLeaderboard();

private:
    TFrmTavo64& open(quint64 seed = 1);
    // A missing name stops the whole run with qFatal instead of failing just this case.
    template <typename T = QWidget> T* child(const char* name) const {
        T* w = window->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void layDame();
    // Drags card n with real mouse events on its widget so that it lands at `topLeft`.
    void dragCard(int n, QPoint topLeft);
    // Lets the event loop run dry once, as the idle processing needs.
    static void idle() { Delay(20); }
    // Lets the drop of keys after the last command run out: it ends after a few
    // rounds of the event loop, however long each round takes.
    static void settleKeys() {
        for (int round = 0; round < 8; ++round)
            QCoreApplication::processEvents();
        idle();
    }

    std::unique_ptr<TFrmTavo64> window;
    // Emplaced in init and reset in cleanup, so each case records its own shown messages.
    std::optional<test::ShownMessages> messages;
};

void TestMainWindow::init() {
    test::startWindowCase();
    messages.emplace();
}

void TestMainWindow::cleanup() {
    window.reset();
    // The window goes before the message recorder it may still report to.
    messages.reset();
    // Let a pending keyboard flush run out before the next case types.
    settleKeys();
}

TFrmTavo64& TestMainWindow::open(quint64 seed) {
    window = test::openWindow(seed);
    return *window;
}

void TestMainWindow::layDame() {
    // Zero-filled so the array damePosition fills starts defined.
    std::array<int, kTargetCount + 1> targets{};
    const GameEngine::PileLists piles = damePosition(targets);
    window->engine().setPosition(piles, targets);
    // Checks the Dame lies alone on pile 10 before a test moves it.
    QCOMPARE(window->engine().topCard(10), karo(12));
}

void TestMainWindow::dragCard(int n, QPoint topLeft) {
    TPlayingCards* c = window->card(n);
    // Where the mouse holds the card: 38 right of its left edge, 44 below its top.
    const QPoint grip(38, 44);
    const QPoint start = c->pos();
    QTest::mousePress(c, Qt::LeftButton, {}, grip);
    // Two moves, halfway and then to the target, as a dragging hand makes them.
    for (const QPoint& to : {(start + topLeft) / 2, topLeft}) {
        // The card has moved: its own coordinates of the mouse's next place.
        QTest::mouseMove(c, to + grip - c->pos());
    }
    // Released at the target, in the coordinates of the card where it lies now.
    QTest::mouseRelease(c, Qt::LeftButton, {}, topLeft + grip - c->pos());
}

// ---- Layout -------------------------------------------------------------------------------

void TestMainWindow::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // Each rectangle is in its parent widget's coordinates, which is why the menu p_menue sits at
    // 0,0 of its own parent.
    QTest::addRow("board") << "p_karten" << QRect(0, 100, 834, 520);
    QTest::addRow("header") << "p_top" << QRect(0, 0, 834, 100);
    QTest::addRow("slot 1") << "i_1" << QRect(25, 140, 86, 110);
    QTest::addRow("slot 7") << "i_7" << QRect(25, 260, 86, 110);
    QTest::addRow("slot 18") << "i_18" << QRect(625, 380, 86, 110);
    QTest::addRow("target Kreuz") << "back_4" << QRect(505, 15, 86, 110);
    QTest::addRow("score frame") << "b_kopf" << QRect(625, 6, 200, 57);
    QTest::addRow("leaderboard frame") << "b_punkte" << QRect(625, 62, 200, 72);
    QTest::addRow("undo") << "btn_unddo" << QRect(804, 140, 16, 16);
    QTest::addRow("help") << "btn_help" << QRect(800, 16, 25, 25);
    QTest::addRow("sound") << "btn_sound" << QRect(767, 16, 25, 25);
    QTest::addRow("voice") << "btn_voice" << QRect(734, 16, 25, 25);
    QTest::addRow("bird switch") << "btn_hint" << QRect(701, 16, 25, 25);
    QTest::addRow("insects") << "btn_insekt" << QRect(668, 16, 25, 25);
    QTest::addRow("internet") << "btn_internet" << QRect(625, 16, 25, 25);
    QTest::addRow("menu button") << "btn_menue" << QRect(113, 75, 100, 25);
    QTest::addRow("delete leaderboard") << "btn_delhighscore" << QRect(802, 64, 21, 18);
    QTest::addRow("menu") << "p_menue" << QRect(0, 0, 213, 241);
    QTest::addRow("exit") << "btn_exit" << QRect(1, 205, 211, 35);
}

void TestMainWindow::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    open();
    // child takes a C string, so the column's name is converted to Latin-1 first.
    QCOMPARE(child(name.toLatin1().constData())->geometry(), place);
    // Labels keep their left and top edges as laid out.
    const std::pair<const char*, QPoint> labels[] = {
        {"lb_punkte", {630, 8}}, {"lb_gesamtpunkte", {720, 8}}, {"lb_time", {630, 20}},
        {"lb_zug", {630, 32}},   {"lb_bonus", {628, 44}},       {"lb_bester", {630, 62}},
        {"lb_datum", {700, 62}}, {"lb_bp", {754, 62}}};
    for (const auto& [label, at] : labels)
        QCOMPARE(child(label)->pos(), at);
}

void TestMainWindow::hintsSettingPlacesBirdAndTitle_data() {
    QTest::addColumn<QString>("hints");
    QTest::addColumn<bool>("bird");
    QTest::addColumn<int>("titleLeft");
    // Only the value 0 hides the bird and moves the title from x 113 to 24; a missing or
    // non-numeric value counts as on.
    QTest::addRow("no value") << QString() << true << 113;
    QTest::addRow("on") << "1" << true << 113;
    QTest::addRow("off") << "0" << false << 24;
    QTest::addRow("not a number") << "ja" << true << 113;
}

void TestMainWindow::hintsSettingPlacesBirdAndTitle() {
    QFETCH(QString, hints);
    // A null QString means nothing is written, as opposed to writing an empty value.
    if (!hints.isNull())
        WriteRegString(AppRegKey(), QLatin1String(settingname::Hints), hints);
    QFETCH(bool, bird);
    QFETCH(int, titleLeft);
    open();
    QCOMPARE(child("PemuVogel")->isVisible(), bird);
    QCOMPARE(child("lb_kopf")->x(), titleLeft);
}

void TestMainWindow::refusesEveryResize() {
    open();
    window->resize(1000, 700);
    // Every size asked for is answered with 834 × 620.
    QCOMPARE(window->size(), QSize(834, 620));
    window->setGeometry(QRect(window->pos(), QSize(400, 300)));
    QCOMPARE(window->size(), QSize(834, 620));
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The maximise request is handled asynchronously, so QTRY waits for the size and state to
    // settle.
    window->showMaximized();
    QTRY_COMPARE(window->size(), QSize(834, 620));
    QTRY_VERIFY(!window->isMaximized());
}

void TestMainWindow::firstShowDealsOnce() {
    open();
    GameEngine& game = window->engine();
    QVERIFY(game.checkInvariants().isEmpty());
    int onBoard = 0;
    for (int n = 1; n <= cards::kCount; ++n) {
        const TPlayingCards* c = window->card(n);
        // Each card widget sits where the engine's record puts it.
        QCOMPARE(placeOf(c), QPoint(game.card(n).left, game.card(n).top));
        onBoard += c->isVisible() ? 1 : 0;
    }
    QVERIFY(onBoard > 0);
    const QString dealt = game.boardText();
    // Hiding and showing again must not deal a second time: the board text stays the same.
    window->hide();
    window->show();
    QTest::qWait(50);
    QCOMPARE(game.boardText(), dealt);
}

// ---- Board input --------------------------------------------------------------------------

void TestMainWindow::dragOntoSuccessor() {
    open();
    layDame();
    const QString pointsBefore = child<QLabel>("lb_punkte")->text();
    dragCard(karo(12), spotOf(9));
    GameEngine& game = window->engine();
    QCOMPARE(game.topCard(9), karo(12));
    QCOMPARE(game.pileCount(10), 0);
    QCOMPARE(placeOf(window->card(karo(12))), spotOf(9));
    // One move counted, 10 points gained, and the undo button appears.
    QCOMPARE(child<QLabel>("lb_zug")->text(), QStringLiteral("Züge:         1"));
    QCOMPARE(child<QLabel>("lb_punkte")->text(), QStringLiteral("Punkte:      10"));
    QVERIFY(pointsBefore != child<QLabel>("lb_punkte")->text());
    QVERIFY(child("btn_unddo")->isVisible());
    QVERIFY(game.checkInvariants().isEmpty());
}

void TestMainWindow::refusedDropJumpsBackAndCosts() {
    open();
    layDame();
    // Onto the Kreuz Bube: not its successor.
    dragCard(karo(12), spotOf(2));
    GameEngine& game = window->engine();
    QCOMPARE(game.topCard(10), karo(12));
    QCOMPARE(placeOf(window->card(karo(12))), spotOf(10));
    // The refused drop costs 5 points, does not count as a move, and the Dame goes back to slot
    // 10.
    QCOMPARE(child<QLabel>("lb_punkte")->text(), QStringLiteral("Punkte:      -5"));
    QCOMPARE(child<QLabel>("lb_zug")->text(), QStringLiteral("Züge:         0"));
}

void TestMainWindow::rightDoubleClickPlacesCard() {
    open();
    layDame();
    TPlayingCards* dame = window->card(karo(12));
    // One right click alone does nothing; the second click of a double click places it.
    QTest::mousePress(dame, Qt::RightButton);
    QTest::mouseRelease(dame, Qt::RightButton);
    QCOMPARE(window->engine().topCard(10), karo(12));
    // The double click places her on her successor, pile 9.
    QTest::mouseDClick(dame, Qt::RightButton);
    QTest::mouseRelease(dame, Qt::RightButton);
    QCOMPARE(window->engine().topCard(9), karo(12));
    QCOMPARE(placeOf(dame), spotOf(9));
    QCOMPARE(child<QLabel>("lb_zug")->text(), QStringLiteral("Züge:         1"));
}

void TestMainWindow::cardWidgetsFollowTheEngine() {
    // Seed 7, so the cards start elsewhere than with the default seed.
    open(7);
    GameEngine& game = window->engine();
    AutoPlayer player(game);
    // Up to 40 automatic moves; the body is empty because the condition does the work, and a false
    // step ends the loop early.
    for (int i = 0; i < 40 && player.step(); ++i) {
    }
    for (int n = 1; n <= cards::kCount; ++n) {
        const PlayingCard& record = game.card(n);
        const TPlayingCards* c = window->card(n);
        QCOMPARE(placeOf(c), QPoint(record.left, record.top));
        // Visibility relative to the card's parent, so the window's own state does not enter the
        // comparison.
        QCOMPARE(c->isVisibleTo(c->parentWidget()), record.visible);
        QCOMPARE(c->isEnabled(), record.enabled);
        QCOMPARE(c->CardName(), record.CardName());
    }
}

void TestMainWindow::slotHighlightOnHover_data() {
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("pile");
    QTest::addColumn<QString>("picture");
    // A card that may move lights its slot with b_nova; a lone König on level 1 uses b_nova_1.
    QTest::addRow("a card that may move") << karo(12) << 10 << ":/art/b_nova.svg";
    QTest::addRow("a lone King on level 1") << kreuz(13) << 5 << ":/art/b_nova_1.svg";
}

void TestMainWindow::slotHighlightOnHover() {
    QFETCH(int, card);
    QFETCH(int, pile);
    open();
    GameEngine::PileLists piles;
    piles[2] = {kreuz(10), kreuz(12), kreuz(11)};
    piles[5] = {kreuz(13)};
    piles[9] = {karo(11), karo(13)};
    piles[10] = {karo(12)};
    // The same targets as damePosition, but the Kreuz König lies alone on pile 5.
    window->engine().setPosition(piles, {0, 10, 13, 13, 9});
    QTest::mouseMove(window->card(card), QPoint(36, 48));
    QTEST(window->slotPicture(pile)->picture().path(), "picture");
    // Leaving for the free board puts the plain frame back.
    QTest::mouseMove(child("p_karten"), QPoint(600, 120));
    // QTRY waits for the plain frame to come back after the mouse leaves.
    QTRY_COMPARE(window->slotPicture(pile)->picture().path(), QStringLiteral(":/art/b_unten.svg"));
}

void TestMainWindow::suggestionOnRightClick_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("lifted");
    // Only a right click on the free board asks for a suggestion; one on a label or a slot frame
    // does not.
    QTest::addRow("free board") << "p_karten" << QPoint(600, 120) << true;
    QTest::addRow("a score label") << "lb_zug" << QPoint(5, 5) << false;
    QTest::addRow("a slot's frame") << "i_3" << QPoint(2, 2) << false;
}

// The suggested card rises and sinks again; only a click on the free board asks for it.
void TestMainWindow::suggestionOnRightClick() {
    QFETCH(QString, where);
    QFETCH(QPoint, at);
    QFETCH(bool, lifted);
    open();
    layDame();
    // On level 1 the suggestion is the Karo König, which may go to an empty pile.
    const int suggested = window->engine().tipp()[0];
    QCOMPARE(suggested, karo(13));
    TPlayingCards* king = window->card(suggested);
    const QPoint home = king->pos();
    int highest = home.y();
    // Records the highest place, the smallest y, that the König reaches in its Move events,
    // because it rises and sinks back before the release returns.
    struct Watch : QObject {
        int* highest;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Move)
                *highest = std::min(*highest, static_cast<QWidget*>(o)->y());
            return false;
        }
    } watch;
    watch.highest = &highest;
    king->installEventFilter(&watch);
    QTest::mousePress(child(where.toLatin1().constData()), Qt::RightButton, {}, at);
    QTest::mouseRelease(child(where.toLatin1().constData()), Qt::RightButton, {}, at);
    king->removeEventFilter(&watch);
    // Lifted means it rose exactly 10 pixels; in both cases it ends where it started.
    QCOMPARE(highest, lifted ? home.y() - 10 : home.y());
    QCOMPARE(king->pos(), home);
}

void TestMainWindow::targetPileTellsItsCount() {
    open();
    layDame();
    // Its rim: the cards on it cover the rest.
    QTest::mouseMove(child("back_1"), QPoint(2, 2));
    idle();
    QCOMPARE(window->appHint().text(), QStringLiteral("Es liegen 10 Karten\r\nauf diesem Stapel"));
    QCOMPARE(window->screenCursor(), ScreenCursor::Hover);
    QCOMPARE(QAccessible::queryAccessibleInterface(child("back_1"))->text(QAccessible::Name),
             QStringLiteral("Es liegen 10 Karten\nauf diesem Stapel"));
    QTest::mouseMove(child("p_karten"), QPoint(600, 120));
    QTRY_COMPARE(window->screenCursor(), ScreenCursor::Normal);
}

// ---- Menu ---------------------------------------------------------------------------------

void TestMainWindow::menuOpensOnHoverAndClosesOnBoard() {
    open();
    QWidget* menu = child("p_menue");
    QVERIFY(!menu->isVisible());
    // Hovering the menu button opens the menu.
    QTest::mouseMove(child("btn_menue"), QPoint(50, 12));
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseMove(child("btn_stufe2"), QPoint(100, 17));
    QTest::mouseMove(child("btn_exit"), QPoint(100, 17));
    QTest::qWait(20);
    // Moving over the menu's own entries keeps it open.
    QVERIFY(menu->isVisible());
    // The free board between the slots closes it.
    QTest::mouseMove(child("p_karten"), QPoint(400, 490));
    QTRY_VERIFY(!menu->isVisible());
    // And the header closes it too; a click on the menu button toggles it.
    QTest::mouseMove(child("btn_menue"), QPoint(50, 12));
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseMove(child("p_top"), QPoint(400, 85));
    QTRY_VERIFY(!menu->isVisible());
    // A click on the menu button toggles it: the first opens, the second closes.
    window->btn_menueClick();
    QVERIFY(menu->isVisible());
    window->btn_menueClick();
    QVERIFY(!menu->isVisible());
}

void TestMainWindow::levelTwoLeavesGameUnchanged() {
    open();
    GameEngine& game = window->engine();
    const QString before = game.boardText();
    window->btn_menueClick();
    QTest::mouseClick(child("btn_stufe2"), Qt::LeftButton);
    // Choosing level 2 does not deal again: the board text is unchanged and the menu stays open.
    QCOMPARE(game.level(), 2);
    QCOMPARE(game.boardText(), before);
    QVERIFY(child("p_menue")->isVisible());
    // The level buttons act as one exclusive group.
    QVERIFY(child<QPushButton>("btn_stufe2")->isChecked());
    QVERIFY(!child<QPushButton>("btn_stufe1")->isChecked());
    QVERIFY(!child<QPushButton>("btn_stufe3")->isChecked());
    // A second click on the chosen level keeps it shown pressed.
    QTest::mouseClick(child("btn_stufe2"), Qt::LeftButton);
    QVERIFY(child<QPushButton>("btn_stufe2")->isChecked());
}

void TestMainWindow::newGameClosesMenuAndDeals() {
    open();
    GameEngine& game = window->engine();
    // One move first, so the new deal is checked against a changed board with a move count above
    // zero.
    AutoPlayer(game).step();
    const QString before = game.boardText();
    window->btn_menueClick();
    QTest::mouseClick(child("btn_new"), Qt::LeftButton);
    QVERIFY(!child("p_menue")->isVisible());
    QVERIFY(game.boardText() != before);
    QCOMPARE(game.moves(), 0);
    QVERIFY(game.clockRunning());
    QVERIFY(game.checkInvariants().isEmpty());
}

// ---- Keys ---------------------------------------------------------------------------------

void TestMainWindow::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("undoes");
    // U with no modifier, Shift or Ctrl, and Backspace, undo; with Ctrl+Alt, or other keys,
    // nothing is undone.
    QTest::addRow("u") << int(Qt::Key_U) << 0 << true;
    QTest::addRow("Shift+U") << int(Qt::Key_U) << int(Qt::ShiftModifier) << true;
    QTest::addRow("Ctrl+U") << int(Qt::Key_U) << int(Qt::ControlModifier) << true;
    QTest::addRow("Backspace") << int(Qt::Key_Backspace) << 0 << true;
    QTest::addRow("Ctrl+Alt+U") << int(Qt::Key_U) << int(Qt::ControlModifier | Qt::AltModifier)
                                << false;
    QTest::addRow("Ctrl+Alt+Backspace")
        << int(Qt::Key_Backspace) << int(Qt::ControlModifier | Qt::AltModifier) << false;
    QTest::addRow("Alt+N, the menu's letter") << int(Qt::Key_N) << int(Qt::AltModifier) << false;
    QTest::addRow("F1") << int(Qt::Key_F1) << 0 << false;
    QTest::addRow("Space") << int(Qt::Key_Space) << 0 << false;
}

void TestMainWindow::keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, undoes);
    open();
    layDame();
    GameEngine& game = window->engine();
    // One move, so undoing is visible: the Dame goes from pile 10 onto pile 9.
    AutoPlayer(game).dragToPile(karo(12), 9);
    QCOMPARE(game.moves(), 1);
    const QString skin = window->skinName();
    // F1 opens the help window, which waits modally: the player closes it again.
    QTimer closer;
    // Polls every 50 ms and closes any modal window, such as the help F1 opens, so keyClick
    // returns.
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);
    // The key goes to whatever has the focus; the window sees it first.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    closer.stop();
    QCOMPARE(game.moves(), undoes ? 0 : 1);
    // Not undone, pile 10 stays empty.
    QCOMPARE(game.topCard(10), undoes ? karo(12) : kNoCard);
    QCOMPARE(placeOf(window->card(karo(12))), spotOf(undoes ? 10 : 9));
    // No key in the table may switch the skin or leave the menu open.
    QCOMPARE(window->skinName(), skin);
    QVERIFY(!child("p_menue")->isVisible());
}

void TestMainWindow::keysDuringADealDoNothingAfterwards() {
    open();
    GameEngine& game = window->engine();
    window->btn_menueClick();
    // The player types U and Backspace while the new game is being dealt.
    int typed = 0;
    bool busyWhileTyping = true;
    QTimer typist;
    typist.setInterval(2);
    // Posts the keys into the queue every 2 ms while the click on btn_new is still dealing, at
    // most six keys alternating U and Backspace.
    connect(&typist, &QTimer::timeout, this, [&] {
        if (typed >= 6)
            return;
        // Stays true only if the engine was busy at every key posted.
        busyWhileTyping = busyWhileTyping && game.busy();
        const int key = typed % 2 ? Qt::Key_Backspace : Qt::Key_U;
        QCoreApplication::postEvent(window.get(),
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(window.get(),
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
        ++typed;
    });
    typist.start();
    QTest::mouseClick(child("btn_new"), Qt::LeftButton);
    typist.stop();
    // If no key was posted, the deal ran without an event loop and the test proves nothing.
    QVERIFY2(typed > 0, "the deal ran no event loop");
    QVERIFY(busyWhileTyping);
    // A move after the deal stays: nothing typed before comes back to undo it.
    QVERIFY(AutoPlayer(game).step());
    const int moves = game.moves();
    QTest::qWait(50);
    QCOMPARE(game.moves(), moves);
    // As many undo entries as moves: none of the typed keys undid anything afterwards.
    QCOMPARE(game.undoCount(), moves);
}

// ---- Skins --------------------------------------------------------------------------------

void TestMainWindow::skinAtStartAndF2_data() {
    QTest::addColumn<QString>("storedSkin");
    QTest::addColumn<QString>("atStart");
    QTest::addColumn<QString>("afterF2");
    QTest::addColumn<QString>("storedAfter");
    // Index 1 is Deep, the default, and F2 stores 2, Emerald; stored 11 is Wood, and F2 wraps to
    // 0, UnderWater.
    QTest::addRow("nothing stored") << QString() << "Deep (internal)"
                                    << "Emerald (internal)"
                                    << "2";
    QTest::addRow("Wood") << "11"
                          << "Wood (internal)"
                          << "UnderWater (internal)"
                          << "0";
    QTest::addRow("UnderWater") << "0"
                                << "UnderWater (internal)"
                                << "Deep (internal)"
                                << "1";
    // 12, negative and non-numeric values all fall back to Deep as if nothing were stored.
    QTest::addRow("out of range") << "12"
                                  << "Deep (internal)"
                                  << "Emerald (internal)"
                                  << "2";
    QTest::addRow("negative") << "-3"
                              << "Deep (internal)"
                              << "Emerald (internal)"
                              << "2";
    QTest::addRow("not a number") << "abc"
                                  << "Deep (internal)"
                                  << "Emerald (internal)"
                                  << "2";
}

void TestMainWindow::skinAtStartAndF2() {
    QFETCH(QString, storedSkin);
    // A null string writes nothing, leaving no stored value.
    if (!storedSkin.isNull())
        WriteRegString(AppRegKey(), QLatin1String(settingname::Skin), storedSkin);
    open();
    QTEST(window->skinName(), "atStart");
    QTest::keyClick(window.get(), Qt::Key_F2);
    QTEST(window->skinName(), "afterF2");
    QTEST(stored(settingname::Skin), "storedAfter");
}

void TestMainWindow::skinColourRule() {
    open();
    const auto coloured = [this](const char* name) {
        return child(name)->property("skinColor").toBool();
    };
    QCOMPARE(window->skinName(), QStringLiteral("Deep (internal)"));
    // Under Deep every one of these controls has the skin colour.
    for (const char* name : {"btn_menue", "btn_new", "btn_stufe3", "btn_exit", "lb_punkte",
                             "lb_zug", "lb_mischen", "lb_midi", "btn_next"})
        QVERIFY2(coloured(name), name);
    QTest::keyClick(window.get(), Qt::Key_F2);
    QCOMPARE(window->skinName(), QStringLiteral("Emerald (internal)"));
    // Under Emerald only the menu button keeps it.
    QVERIFY(coloured("btn_menue"));
    for (const char* name : {"btn_new", "btn_stufe3", "btn_exit", "lb_punkte", "lb_zug",
                             "lb_mischen", "lb_midi", "btn_next"})
        QVERIFY2(!coloured(name), name);
    // Once round, back at Deep, the colour comes back.
    for (int i = 0; i < 11; ++i) {
        // Keys that arrive while the last one's command still settles are dropped.
        settleKeys();
        QTest::keyClick(window.get(), Qt::Key_F2);
    }
    // From Emerald (2), 11 more presses go round the 12 skins to index 1, Deep, again.
    QCOMPARE(window->skinName(), QStringLiteral("Deep (internal)"));
    QVERIFY(coloured("lb_punkte"));
}

// ---- Hints, cursors, accessibility --------------------------------------------------------

void TestMainWindow::hintFromWidgetUnderMouse_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("hint");
    QTest::addRow("help button") << "btn_help" << QPoint(12, 12) << "Hilfestellung";
    QTest::addRow("bird switch") << "btn_hint" << QPoint(12, 12) << "Schalte mich hier ab!";
    QTest::addRow("reshuffle") << "bild_go" << QPoint(39, 38) << "Mischen";
    QTest::addRow("menu button") << "btn_menue" << QPoint(50, 12) << "Menü";
    QTest::addRow("menu entry inside the open menu")
        << "btn_stufe3" << QPoint(100, 17) << "Spiel startet mit Stufe 3";
    QTest::addRow("a level without a hint") << "btn_stufe1" << QPoint(100, 17) << "";
    QTest::addRow("free board") << "p_karten" << QPoint(400, 490) << "";
}

void TestMainWindow::hintFromWidgetUnderMouse() {
    QFETCH(QString, name);
    QFETCH(QPoint, at);
    open();
    QWidget* w = child(name.toLatin1().constData());
    // A menu entry can be hovered only while the menu is open.
    if (w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("p_menue"))
        window->btn_menueClick();
    QTest::mouseMove(w, at);
    idle();
    QTEST(window->appHint().text(), "hint");
    // No control shows a tooltip of its own.
    for (const QWidget* any : window->findChildren<QWidget*>())
        QVERIFY2(any->toolTip().isEmpty(), qPrintable(any->objectName()));
}

void TestMainWindow::hintChangesOnlyWhenDifferent() {
    open();
    QSignalSpy spy(&window->appHint(), &TAppHint::hintChanged);
    window->applicationHintChanged(QStringLiteral("Kreuz Ass"));
    window->applicationHintChanged(QStringLiteral("Kreuz Ass"));
    // The same text twice emits hintChanged only once.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(window->appHint().text(), QStringLiteral("Kreuz Ass"));
    // The card under the mouse: its name.
    layDame();
    QTest::mouseMove(window->card(karo(12)), QPoint(30, 40));
    idle();
    // Over a card the hint is the card's name.
    QCOMPARE(window->appHint().text(), QStringLiteral("Karo Dame"));
    // A slot: the engine's hint of its pile.
    QTest::mouseMove(child("i_2"), QPoint(2, 2));
    idle();
    QCOMPARE(window->appHint().text(),
             QStringLiteral("4 Karten.\r\nKlicke auf den Rahmen,\r\num die Karten zu sehen!"));
}

void TestMainWindow::hintOfAncestorAfterBar_data() {
    QTest::addColumn<QString>("parentHint");
    QTest::addColumn<QString>("childHint");
    QTest::addColumn<QString>("shown");
    // Its own hint wins; otherwise the nearest ancestor's; the part after the first bar is shown,
    // for example kurz|lang|länger shows lang|länger.
    QTest::addRow("own hint") << "Tafel"
                              << "Karte"
                              << "Karte";
    QTest::addRow("nearest ancestor") << "Tafel"
                                      << ""
                                      << "Tafel";
    QTest::addRow("after the first bar") << ""
                                         << "kurz|lang|länger"
                                         << "lang|länger";
    QTest::addRow("ancestor's long part") << "kurz|lang"
                                          << ""
                                          << "lang";
    QTest::addRow("none") << ""
                          << ""
                          << "";
}

void TestMainWindow::hintOfAncestorAfterBar() {
    QFETCH(QString, parentHint);
    QFETCH(QString, childHint);
    QWidget outer;
    // middle has no Hint, so the search goes past it to outer.
    QWidget middle(&outer);
    QWidget inner(&middle);
    outer.setProperty("Hint", parentHint);
    inner.setProperty("Hint", childHint);
    QTEST(TAppHint::hintOf(&inner), "shown");
}

void TestMainWindow::hoverCursor() {
    open();
    // The window sets an application override cursor, which destroying it removes again.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(window->screenCursor(), ScreenCursor::Normal);
    QTest::mouseMove(child("btn_help"), QPoint(12, 12));
    QTRY_COMPARE(window->screenCursor(), ScreenCursor::Hover);
    QTest::mouseMove(child("p_top"), QPoint(400, 85));
    QTRY_COMPARE(window->screenCursor(), ScreenCursor::Normal);
    window.reset();
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestMainWindow::accessibleNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessible");
    QTest::addRow("bird switch") << "btn_hint"
                                 << "Schalte mich hier ab!";
    QTest::addRow("sound switch") << "btn_sound"
                                  << "Soundausgabe und ist eingeschaltet.\nHier klicken für "
                                     "Ausschalten!";
    QTest::addRow("reshuffle") << "bild_go"
                               << "Mischen";
    // Before any hover asks for a count, the target's name is its suit.
    QTest::addRow("target pile before its count is asked") << "back_1"
                                                           << "Ablage Karo";
    QTest::addRow("internet without a state yet") << "btn_internet"
                                                  << "Internet";
    QTest::addRow("insect") << "i_ani"
                            << "Fang mich! Dafür gibt es 5 Punkte.";
    QTest::addRow("menu button") << "btn_menue"
                                 << "Menü";
    QTest::addRow("new game") << "btn_new"
                              << "Neues Spiel";
    QTest::addRow("moves label") << "lb_zug"
                                 << "Züge:         0";
    QTest::addRow("music line") << "lb_midi"
                                << "Hintergrundmusik ist aus. Leertase (Space) für ein!";
}

void TestMainWindow::accessibleNames() {
    QFETCH(QString, name);
    open();
    QAccessibleInterface* iface =
        QAccessible::queryAccessibleInterface(child(name.toLatin1().constData()));
    QVERIFY(iface);
    QString text = iface->text(QAccessible::Name);
    // Removes the & mnemonic markers before comparing.
    text.remove(QLatin1Char('&'));
    QTEST(text, "accessible");
    // Each card by its name, with the side it shows.
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(window->card(karo(12)));
    // The card is named by its name and described by the side it shows.
    QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Karo Dame"));
    QCOMPARE(card->text(QAccessible::Description), QStringLiteral("Vorderseite"));
}

// ---- Errors -------------------------------------------------------------------------------

void TestMainWindow::unexpectedErrorIsReported_data() {
    QTest::addColumn<bool>("scripted");
    QTest::addRow("the player's error box") << false;
    QTest::addRow("answered by the message handler") << true;
}

// An error out of the game is reported as an error, not as information.
void TestMainWindow::unexpectedErrorIsReported() {
    QFETCH(bool, scripted);
    auto random = std::make_unique<FailingRandom>();
    FailingRandom* source = random.get();
    window = std::make_unique<TFrmTavo64>(std::move(random));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Waits for the first deal, made with working draws, before switching the source to fail.
    QVERIFY(QTest::qWaitFor([this] { return window->Tag() == 1; }, 5000));
    source->fail = true;
    std::optional<TScopedMessageHandler> realBoxes;
    if (!scripted)
        realBoxes.emplace(TMessageHandler());
    // What the player sees, read from the box before it is closed.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QTimer reader;
    reader.setInterval(10);
    // btn_newClick blocks while a box is shown, so this timer reads the box every 10 ms and then
    // presses its default button.
    connect(&reader, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            icon = box->icon();
            title = box->windowTitle();
            text = box->text();
            box->defaultButton()->click();
        }
    });
    reader.start();
    window->btn_newClick();
    reader.stop();
    const QString message = QStringLiteral("Zufallszahl nicht verfügbar");
    if (scripted) {
        QCOMPARE(messages->texts, QStringList{message});
        // Scripted, the recorder gets the text and no box opens, so the icon stays NoIcon.
        QCOMPARE(icon, QMessageBox::NoIcon);
    } else {
        QVERIFY(messages->texts.isEmpty());
        // The real box is a critical error titled with the application's name.
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(title, GetAppName());
        QCOMPARE(text, message);
    }
}

// ---- Timers -------------------------------------------------------------------------------

// Every timer may share its wakeups with the others; the board's animations rest
// while the window is minimised or hidden, and go on afterwards.
void TestMainWindow::timersRestWhileTheWindowCannotBeSeen() {
    open();
    for (const char* name : {"t_kopf", "t_blinker", "t_ani", "t_midi"})
        QVERIFY2(child<TCKMultimediaTimer>(name)->timerType() == Qt::CoarseTimer, name);
    // The reshuffle label blinks.
    window->blinkerChanged(true);
    auto* blinker = child<TCKMultimediaTimer>("t_blinker");
    auto* insect = child<TCKMultimediaTimer>("t_ani");
    auto* clock = child<TCKMultimediaTimer>("t_kopf");
    const std::pair<const char*, std::function<void()>> away[] = {
        {"minimised", [this] { window->showMinimized(); }},
        {"hidden", [this] { window->hide(); }},
    };
    for (const auto& [how, leave] : away) {
        QVERIFY2(!blinker->Paused() && !insect->Paused(), how);
        leave();
        QTRY_VERIFY2(blinker->Paused() && insect->Paused(), how);
        // The blinker stays enabled while paused, and the clock timer is not paused at all.
        QVERIFY2(blinker->Enabled() && !clock->Paused(), how);
        window->showNormal();
        QTRY_VERIFY2(!blinker->Paused() && !insect->Paused(), how);
    }
}

void TestMainWindow::aTickThatChangesNothingPaintsNothing() {
    // The crawling insect and the speaking bird paint on their own beat; this is about the
    // clock's tick.
    WriteRegString(AppRegKey(), QLatin1String(settingname::Insects), QStringLiteral("0"));
    WriteRegString(AppRegKey(), QLatin1String(settingname::Hints), QStringLiteral("0"));
    open();
    // The game's clock stands still, the play clock's timer runs on a clock of the test.
    window->engine().setClock([] { return qint64(1000); });
    auto* timer = child<TCKMultimediaTimer>("t_kopf");
    quint32 now = 0;
    timer->setClock([&now] { return now; });
    // Each tick moves the timer's clock 1000 ms on and runs its tick handler directly.
    const auto tick = [&] {
        now += 1000;
        timer->handleTick();
    };
    // The time shown once more, at the standing clock.
    tick();
    QTest::qWait(50);
    struct PaintCounter : QObject {
        QStringList painted;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                painted << o->objectName();
            return false;
        }
    } counter;
    // Watches paint events of every object in the application.
    qApp->installEventFilter(&counter);
    tick();
    tick();
    QTest::qWait(50);
    qApp->removeEventFilter(&counter);
    // Gives the timer its normal clock back.
    timer->setClock({});
    QCOMPARE(counter.painted, QStringList());
}

// A won game asks for a name and the score box shows the new entry with its delete button.
void TestMainWindow::aWonGameOffersTheLeaderboard() {
    open();
    auto* names = child<QLabel>("lb_bester");
    auto* remove = child<QPushButton>("btn_delhighscore");
    QVERIFY(!remove->isVisible());
    QStringList asked;
    // Records each query and answers with a fixed name instead of asking.
    window->leaderboard().setNameQuery([&asked](const QString& what, const QString& score) {
        asked << what + u' ' + score;
        return QStringLiteral("Anna");
    });
    GameEngine& game = window->engine();
    GameEngine::PileLists piles;
    piles[1] = {karo(11), karo(12)};
    piles[2] = {karo(13)};
    // Karo has 10 cards on its target and every other target 13; Bube and Dame lie on pile 1 and
    // the König on pile 2.
    game.setPosition(piles, {0, 10, 13, 13, 13});
    AutoPlayer(game).dragToPile(karo(12), 2);
    QVERIFY(game.won());
    // A win asks for the name exactly once, with the score after the PUNKTE prefix.
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().startsWith(QLatin1String("PUNKTE ")));
    QVERIFY(names->text().contains(QLatin1String("Anna")));
    QVERIFY(remove->isVisible());
    // The new entry is saved in the stored settings.
    QVERIFY(!GameSettings().leaderboard().isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
