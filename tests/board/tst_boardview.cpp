// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/boardview.h"
#include "board/controls.h"
#include "board/playingcards.h"

#include "engine/random.h"

#include <QtTest>

using namespace tavo;

namespace {

// Maps a button to the word written in the log. The "?" after the switch covers values outside the
// three named buttons.
const char* buttonName(MouseButton b) {
    switch (b) {
    case MouseButton::Left:
        return "left";
    case MouseButton::Right:
        return "right";
    case MouseButton::Middle:
        return "middle";
    }
    return "?";
}

// A mouse event sent straight to a control; `held` are the buttons down meanwhile.
void send(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton,
          Qt::MouseButtons held = Qt::NoButton) {
    // A press or double click counts its own button as held, as Qt reports it. For a move, the
    // caller's `held` is used as given.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        held |= button;
    // The global position comes from mapToGlobal, so the window must be shown before this is used.
    QMouseEvent event(type, at, to->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// For events with no position, such as Enter and Leave.
void send(QWidget* to, QEvent::Type type) {
    QEvent event(type);
    QApplication::sendEvent(to, &event);
}

} // namespace

// The board's controls in a stand-in window, with every signal written to a log.
class TestBoardView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void mouseBecomesEngineInput_data();
    void mouseBecomesEngineInput();
    void showsWhatTheEngineDescribes();

private:
    // Finds a control by object name anywhere under the window. A missing name ends the whole
    // program through qFatal rather than failing one test.
    template <typename T = QWidget> T* child(const char* name) const {
        T* w = fWindow->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    // The engine is given a reference to this presentation when it is created, and cleanup
    // destroys the engine before the test object goes away.
    NullPresentation fPresentation;
    std::unique_ptr<GameEngine> fEngine;
    std::unique_ptr<QWidget> fWindow;
    // Owned by fWindow as its child, so it goes with the window.
    TBoardView* fBoard = nullptr;
    QStringList fLog;
};

// The Karo Dame lies face up in slot 1's place; everything else is as created.
constexpr int kDame = 25;
// Board coordinates at which the Karo Dame is placed for every test.
const QPoint kDamePlace(32, 148);

void TestBoardView::init() {
    initBoardResources();
    // A random source seeded with 1 makes each test start from the same deal.
    fEngine = std::make_unique<GameEngine>(fPresentation, std::make_unique<SeededRandom>(1));
    fWindow = std::make_unique<QWidget>();
    fWindow->resize(834, 620);
    fBoard = new TBoardView(fWindow.get());
    fBoard->createSlots();
    fBoard->createCards(*fEngine);
    // The engine's card 25 is copied, placed at kDamePlace, made visible and enabled, and given to
    // the board.
    PlayingCard dame = fEngine->card(kDame);
    dame.left = kDamePlace.x();
    dame.top = kDamePlace.y();
    dame.visible = true;
    dame.enabled = true;
    fBoard->showCard(kDame, dame);
    // Drops anything logged while the board was built; the signals are connected only below.
    fLog.clear();

    TBoardView* b = fBoard;
    const auto log = [this](const QString& line) { fLog << line; };
    // Each signal adds one log line. A press that is part of a double click is marked " double".
    connect(b, &TBoardView::cardPressed, this, [log](int n, MouseButton button, ShiftState s) {
        log(QStringLiteral("pressed %1 %2%3")
                .arg(n)
                .arg(QLatin1String(buttonName(button)))
                .arg(s.doubleClick ? QStringLiteral(" double") : QString()));
    });
    connect(b, &TBoardView::cardMouseMove, this, [log](int n, ShiftState, QPoint at) {
        log(QStringLiteral("moved %1 to %2,%3").arg(n).arg(at.x()).arg(at.y()));
    });
    connect(b, &TBoardView::cardReleased, this, [log](int n, MouseButton button, ShiftState) {
        log(QStringLiteral("released %1 %2").arg(n).arg(QLatin1String(buttonName(button))));
    });
    connect(b, &TBoardView::slotClicked, this,
            [log](int s) { log(QStringLiteral("slot %1").arg(s)); });
    connect(b, &TBoardView::targetClicked, this,
            [log](int t) { log(QStringLiteral("target %1").arg(t)); });
    connect(b, &TBoardView::targetEntered, this,
            [log](int t) { log(QStringLiteral("target in %1").arg(t)); });
    connect(b, &TBoardView::targetLeft, this,
            [log](int t) { log(QStringLiteral("target out %1").arg(t)); });
    connect(b, &TBoardView::boardPressed, this, [log](MouseButton button) {
        log(QStringLiteral("board %1").arg(QLatin1String(buttonName(button))));
    });
    connect(b, &TBoardView::reshuffleClicked, this, [log] { log(QStringLiteral("reshuffle")); });
    connect(b, &TBoardView::controlEntered, this,
            [log](QWidget* w) { log(QStringLiteral("hover ") + w->objectName()); });
    connect(b, &TBoardView::controlLeft, this,
            [log](QWidget* w) { log(QStringLiteral("unhover ") + w->objectName()); });
    connect(b, &TBoardView::panelMouseMove, this, [log] { log(QStringLiteral("panel move")); });

    // Showing and exposing the window makes mapToGlobal and the Enter and Leave events behave as
    // on screen.
    fWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(fWindow.get()));
}

void TestBoardView::cleanup() {
    // The window, and the board with it, goes before the engine it was built from.
    fWindow.reset();
    fEngine.reset();
}

void TestBoardView::mouseBecomesEngineInput_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("log");
    QTest::addRow("left press and release on a card")
        << "card click" << QStringList{"pressed 25 left", "released 25 left"};
    QTest::addRow("second press of a right double click")
        << "card right double" << QStringList{"pressed 25 right double"};
    // The move is reported in the window's coordinates, not as the point (20, 30) inside the card.
    QTest::addRow("dragging, in the window's coordinates")
        << "card drag" << QStringList{"pressed 25 left", "moved 25 to 52,278"};
    QTest::addRow("right press on the free board") << "board right" << QStringList{"board right"};
    // An empty list means the action must log nothing at all.
    QTest::addRow("double click on the free board asks nothing more")
        << "board double" << QStringList{};
    QTest::addRow("a press a label passed on") << "label press" << QStringList{};
    QTest::addRow("move over the free board") << "board move" << QStringList{"panel move"};
    QTest::addRow("a move a child passed on") << "child move" << QStringList{};
    // Only the first target pile reports moves as panel moves; the second reports nothing.
    QTest::addRow("move over the first target pile")
        << "target 1 move" << QStringList{"panel move"};
    QTest::addRow("move over another target pile") << "target 2 move" << QStringList{};
    QTest::addRow("move over the reshuffle label") << "label move" << QStringList{"panel move"};
    QTest::addRow("in and out of a target pile")
        << "target 3 hover" << QStringList{"target in 3", "target out 3"};
    // A slot's frame reports its hover and then its slot number, 4 for i_4.
    QTest::addRow("a slot's frame clicked") << "slot click" << QStringList{"hover i_4", "slot 4"};
    QTest::addRow("reshuffle picture") << "reshuffle" << QStringList{"hover bild_go", "reshuffle"};
    QTest::addRow("the insect has no shared hover") << "insect hover" << QStringList{};
}

void TestBoardView::mouseBecomesEngineInput() {
    QFETCH(QString, action);
    TPlayingCards* dame = fBoard->card(kDame);
    // A board point the rows treat as free of controls.
    const QPoint freeBoard(400, 490);
    // Maps each data row's action name to the events it sends.
    const QHash<QString, std::function<void()>> actions = {
        {"card click", [&] { QTest::mouseClick(dame, Qt::LeftButton, {}, QPoint(10, 10)); }},
        {"card right double",
         [&] { send(dame, QEvent::MouseButtonDblClick, QPoint(10, 10), Qt::RightButton); }},
        {"card drag",
         [&] {
             send(dame, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
             // The move keeps the left button held, so together with the press it is a drag.
             send(dame, QEvent::MouseMove, QPoint(20, 30), Qt::NoButton, Qt::LeftButton);
         }},
        {"board right",
         [&] { send(fBoard, QEvent::MouseButtonPress, freeBoard, Qt::RightButton); }},
        {"board double",
         [&] { send(fBoard, QEvent::MouseButtonDblClick, freeBoard, Qt::LeftButton); }},
        {"label press",
         [&] {
             // What a label ignores reaches the board at the label's place.
             send(fBoard, QEvent::MouseButtonPress, child("lb_zug")->geometry().center(),
                  Qt::RightButton);
         }},
        {"board move", [&] { send(fBoard, QEvent::MouseMove, freeBoard); }},
        {"child move", [&] { send(fBoard, QEvent::MouseMove, child("i_7")->geometry().center()); }},
        {"target 1 move", [&] { send(child("back_1"), QEvent::MouseMove, QPoint(5, 5)); }},
        {"target 2 move", [&] { send(child("back_2"), QEvent::MouseMove, QPoint(5, 5)); }},
        {"label move", [&] { send(child("lb_mischen"), QEvent::MouseMove, QPoint(2, 2)); }},
        {"target 3 hover",
         [&] {
             send(child("back_3"), QEvent::Enter);
             send(child("back_3"), QEvent::Leave);
         }},
        {"slot click",
         [&] {
             send(child("i_4"), QEvent::Enter);
             QTest::mouseClick(child("i_4"), Qt::LeftButton, {}, QPoint(3, 3));
         }},
        {"reshuffle",
         [&] {
             send(child("bild_go"), QEvent::Enter);
             QTest::mouseClick(child("bild_go"), Qt::LeftButton, {}, QPoint(30, 30));
         }},
        {"insect hover", [&] { send(child("i_ani"), QEvent::Enter); }},
    };
    // An action name missing from the table fails here, before it is looked up and called.
    QVERIFY2(actions.contains(action), qPrintable(action));
    // Cleared again so that only this action's signals are compared.
    fLog.clear();
    actions[action]();
    // Compares the log with the row's "log" column.
    QTEST(fLog, "log");
}

void TestBoardView::showsWhatTheEngineDescribes() {
    // Slot frames by the engine's picture id.
    SlotState slot;
    // Each slot picture id and the resource path the board must show for it.
    const std::pair<SlotPicture, const char*> frames[] = {
        {SlotPicture::Nova, ":/art/b_nova.svg"},
        {SlotPicture::Nova1, ":/art/b_nova_1.svg"},
        {SlotPicture::Unten, ":/art/b_unten.svg"}};
    for (const auto& [picture, path] : frames) {
        slot.picture = picture;
        // The same slot, 18, is shown three times, so each id has to replace the previous picture.
        fBoard->showSlot(18, slot);
        QCOMPARE(fBoard->slotPicture(18)->picture().path(), QLatin1String(path));
    }
    // Controls by the engine's id: each id reaches its own picture.
    const std::pair<ControlId, const char*> controls[] = {{ControlId::BildGo, "bild_go"},
                                                          {ControlId::BildStop, "bild_stop"},
                                                          {ControlId::BtnUnddo, "btn_unddo"}};
    for (const auto& [id, name] : controls) {
        ControlState state;
        state.visible = true;
        // A hint that names the control reveals an id showing another control's picture.
        state.Hint = QString::fromLatin1(name) + QStringLiteral(" shown");
        fBoard->showControl(id, state);
        auto* picture = child<TPicture>(name);
        QVERIFY2(picture->isVisible(), name);
        QCOMPARE(picture->Hint(), state.Hint);
    }
}

QTEST_MAIN(TestBoardView)
#include "tst_boardview.moc"
