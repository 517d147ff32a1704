// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/playingcards.h"

#include <QAccessible>
#include <QtTest>

#include <functional>

using tavo::EPlayingCard;
using tavo::PlayingCard;
using tavo::TPlayingCards;
using tavo::TShowOption;

using CardAction = std::function<void(TPlayingCards&)>;
// Registers the callable type so that a lambda acting on a card can be stored in a QTest data
// column.
Q_DECLARE_METATYPE(CardAction)

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // The filter only counts. Returning false lets every event, paints included, reach the widget
    // unchanged.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Turns a list of x,y pairs into points, so the expected frame lists can be written compactly.
QList<QPoint> points(std::initializer_list<std::pair<int, int>> list) {
    QList<QPoint> result;
    for (const auto& [x, y] : list)
        result.append(QPoint(x, y));
    return result;
}

} // namespace

class TestPlayingCards : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void propertyErrors_data();
    void propertyErrors();
    void accessibleNameAndSide_data();
    void accessibleNameAndSide();
    void drawsTheRecordItIsGiven();
    void move_data();
    void move();
    void moveDispatchesNoEvents();
    void mouseEnterAndLeave_data();
    void mouseEnterAndLeave();

private:
    // A shown top-level widget that the cards are placed on. init() creates a new one for each
    // test, so no card shares a parent with the cards of another test.
    std::unique_ptr<QWidget> board;
};

void TestPlayingCards::init() {
    board = std::make_unique<QWidget>();
    board->resize(760, 300);
    board->show();
    // Waits until the board is exposed, so that the paints in move() and the mouse positions in
    // mouseEnterAndLeave() reach a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(board.get()));
}

void TestPlayingCards::cleanup() {
    board.reset();
}

void TestPlayingCards::propertyErrors_data() {
    QTest::addColumn<CardAction>("action");
    QTest::addColumn<QString>("message");

    // The setters report out-of-range values with German messages, and the static lookups Face,
    // Tool and Back with English ones. Each row passes a value outside the range, above or below
    // it.
    const QString tool = QStringLiteral("Tool - Index außerhalb des gültigen Bereiches.");
    const QString back = QStringLiteral("Back - Index außerhalb des gültigen Bereiches.");
    const QString bild = QStringLiteral("Bild - Index ist außerhalb des gültigen Bereiches.");
    QTest::addRow("tool index 5") << CardAction([](auto& c) { c.setToolIndex(5); }) << tool;
    QTest::addRow("tool index -1") << CardAction([](auto& c) { c.setToolIndex(-1); }) << tool;
    QTest::addRow("back index 11") << CardAction([](auto& c) { c.setBackIndex(11); }) << back;
    QTest::addRow("back index -1") << CardAction([](auto& c) { c.setBackIndex(-1); }) << back;
    QTest::addRow("picture 54") << CardAction([](auto&) { TPlayingCards::GetCardBild(54); })
                                << bild;
    QTest::addRow("picture -1") << CardAction([](auto&) { TPlayingCards::GetCardBild(-1); })
                                << bild;
    QTest::addRow("face list 54") << CardAction([](auto&) { TPlayingCards::Face(54); })
                                  << QStringLiteral("Face index out of range");
    QTest::addRow("tool list 5") << CardAction([](auto&) { TPlayingCards::Tool(5); })
                                 << QStringLiteral("Tool index out of range");
    QTest::addRow("back list 11") << CardAction([](auto&) { TPlayingCards::Back(11); })
                                  << QStringLiteral("Back index out of range");
}

void TestPlayingCards::propertyErrors() {
    QFETCH(CardAction, action);
    QFETCH(QString, message);

    TPlayingCards card(board.get());
    // Valid indices are set before the action; the checks after the catch show that a rejected
    // setter leaves them unchanged.
    card.setToolIndex(3);
    card.setBackIndex(0);
    try {
        action(card);
        // Reached only when the action returns normally, which is a failure for every row.
        QFAIL("no EPlayingCard raised");
    } catch (const EPlayingCard& error) {
        QCOMPARE(error.message(), message);
    }
    QCOMPARE(card.ToolIndex(), 3);
    QCOMPARE(card.BackIndex(), 0);
}

void TestPlayingCards::accessibleNameAndSide_data() {
    QTest::addColumn<CardAction>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("side");

    // The accessible name is the suit and rank of the face; the description is the side shown.
    // Changing face, suit or rank renames the card, while turning it to the back or tool side
    // changes only the description.
    QTest::addRow("new card") << CardAction([](auto&) {}) << QStringLiteral("Kreuz Ass")
                              << QStringLiteral("Vorderseite");
    QTest::addRow("face 52") << CardAction([](auto& c) { c.setFaceIndex(52); })
                             << QStringLiteral("Pik König") << QStringLiteral("Vorderseite");
    QTest::addRow("suit changed") << CardAction([](auto& c) { c.setSuit(2); })
                                  << QStringLiteral("Herz Ass") << QStringLiteral("Vorderseite");
    QTest::addRow("rank changed") << CardAction([](auto& c) { c.setValue(12); })
                                  << QStringLiteral("Kreuz Dame") << QStringLiteral("Vorderseite");
    QTest::addRow("back shown") << CardAction([](auto& c) { c.setSite(TShowOption::soBack); })
                                << QStringLiteral("Kreuz Ass") << QStringLiteral("Rückseite");
    QTest::addRow("tool side shown")
        << CardAction([](auto& c) { c.setSite(TShowOption::soTool); })
        << QStringLiteral("Kreuz Ass") << QStringLiteral("Werkzeugseite");
    // The record is changed directly, past the control; name and side follow it only after sync().
    QTest::addRow("record changed outside, then synced") << CardAction([](auto& c) {
        c.card().setFaceIndex(30);
        c.card().Site = TShowOption::soBack;
        c.sync();
    }) << QStringLiteral("Herz Vier") << QStringLiteral("Rückseite");
}

void TestPlayingCards::accessibleNameAndSide() {
    QFETCH(CardAction, action);
    QFETCH(QString, name);
    QFETCH(QString, side);

    TPlayingCards card(board.get());
    action(card);
    // Reads name and side through Qt's accessibility interface, the way an assistive tool would.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&card);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Name), name);
    QCOMPARE(face->text(QAccessible::Description), side);
}

void TestPlayingCards::drawsTheRecordItIsGiven() {
    PlayingCard record(27);
    // The control draws from a record it does not own. A new card measures 71 by 96 pixels.
    TPlayingCards card(board.get(), &record);
    QCOMPARE(card.size(), QSize(71, 96));

    // The owner changes the record; sync() shows it.
    record.left = 120;
    record.top = 40;
    record.visible = false;
    record.enabled = false;
    record.setFaceIndex(40);
    record.Hint = QStringLiteral("Pik Ass");
    // sync() copies position, visibility, enabled state, face and hint from the record into the
    // widget.
    card.sync();
    QCOMPARE(card.pos(), QPoint(120, 40));
    QVERIFY(card.isHidden());
    QVERIFY(!card.isEnabled());
    QCOMPARE(card.FaceIndex(), 40);
    QCOMPARE(card.property("Hint").toString(), QStringLiteral("Pik Ass"));

    // The control writes the same record, never a copy of its own.
    card.show();
    card.setEnabled(true);
    card.setBackIndex(0);
    card.setSite(TShowOption::soBack);
    card.setSelected(true);
    // Move takes top before left: Move(60, 300) leaves the card at left 300 and top 60, as the
    // record shows.
    card.Move(60, 300, true, true);
    QVERIFY(record.visible);
    QVERIFY(record.enabled);
    QCOMPARE(record.BackIndex, 0);
    QCOMPARE(record.Site, TShowOption::soBack);
    QVERIFY(record.Selected);
    QCOMPARE(QPoint(record.left, record.top), QPoint(300, 60));
    // Hiding through the plain QWidget call also writes back into the record.
    card.hide();
    QVERIFY(!record.visible);
}

void TestPlayingCards::move_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("animation");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    // frames lists each position that frameShown reports during Move, in order.
    QTest::addColumn<QList<QPoint>>("frames");

    // x moves first, in steps of 36 (61, 97, … 601), with the last step cut short at 625. y then
    // moves in steps of 16 (124, … 28), cut short at 15. The target is reported once more at the
    // end: 26 frames in all.
    QTest::addRow("slide across, then up")
        << QPoint(25, 140) << QPoint(625, 15) << true << true << true
        << points({{61, 140},  {97, 140},  {133, 140}, {169, 140}, {205, 140}, {241, 140},
                   {277, 140}, {313, 140}, {349, 140}, {385, 140}, {421, 140}, {457, 140},
                   {493, 140}, {529, 140}, {565, 140}, {601, 140}, {625, 140}, {625, 124},
                   {625, 108}, {625, 92},  {625, 76},  {625, 60},  {625, 44},  {625, 28},
                   {625, 15},  {625, 15}});
    QTest::addRow("slide back, then down")
        << QPoint(625, 15) << QPoint(25, 140) << true << true << true
        << points({{589, 15}, {553, 15}, {517, 15}, {481, 15}, {445, 15}, {409, 15}, {373, 15},
                   {337, 15}, {301, 15}, {265, 15}, {229, 15}, {193, 15}, {157, 15}, {121, 15},
                   {85, 15},  {49, 15},  {25, 15},  {25, 31},  {25, 47},  {25, 63},  {25, 79},
                   {25, 95},  {25, 111}, {25, 127}, {25, 140}, {25, 140}});
    // A card already at the target reports a single frame. Without animation the card jumps and
    // reports only the target.
    QTest::addRow("already there")
        << QPoint(25, 140) << QPoint(25, 140) << true << true << true << points({{25, 140}});
    QTest::addRow("without animation it jumps")
        << QPoint(25, 140) << QPoint(625, 15) << false << true << true << points({{625, 15}});
    // 30 pixels is less than one 36-pixel step, so the first frame is already the target and is
    // followed by the final report. The card ends up disabled and hidden.
    QTest::addRow("arrives hidden and disabled")
        << QPoint(100, 100) << QPoint(130, 100) << true << false << false
        << points({{130, 100}, {130, 100}});
}

void TestPlayingCards::move() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, animation);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);
    QFETCH(QList<QPoint>, frames);

    TPlayingCards card(board.get());
    card.setLeft(from.x());
    card.setTop(from.y());
    card.setAnimation(animation);
    // The card starts in the opposite enabled state, so the check after Move proves that Move set
    // it.
    card.setEnabled(!enabled);
    card.show(); // shown at the start, so that the frames paint
    // A card created later lies over the target until Move raises ours.
    TPlayingCards other(board.get());
    other.setLeft(to.x());
    other.setTop(to.y());
    QTest::qWait(1); // let the first paint happen before counting

    PaintCounter counter;
    card.installEventFilter(&counter);
    QList<QPoint> seen;
    QList<int> paintsAtFrame;
    connect(&card, &TPlayingCards::frameShown, this, [&](int left, int top) {
        seen.append(QPoint(left, top));
        // Inside the signal the widget already stands at the reported position. The paint count at
        // that moment is kept for the check after Move.
        QCOMPARE(card.pos(), QPoint(left, top));
        paintsAtFrame.append(counter.paints);
    });
    // Move(top, left, …): the y coordinate comes first.
    card.Move(to.y(), to.x(), enabled, visible);

    QCOMPARE(seen, frames);
    QCOMPARE(card.pos(), to);
    QCOMPARE(QPoint(card.Left(), card.Top()), to);
    QCOMPARE(card.isEnabled(), enabled);
    QCOMPARE(!card.isHidden(), visible);
    if (visible) {
        // Every frame was painted before it was reported, without the event loop.
        for (int i = 0; i < paintsAtFrame.size(); ++i)
            QVERIFY2(paintsAtFrame[i] > (i == 0 ? 0 : paintsAtFrame[i - 1]),
                     qPrintable(QStringLiteral("frame %1 not painted").arg(i)));
        // to + (35, 48) is about the middle of the 71 by 96 card; finding card there shows it now
        // lies above other.
        QCOMPARE(board->childAt(to + QPoint(35, 48)), &card);
    }
}

void TestPlayingCards::moveDispatchesNoEvents() {
    TPlayingCards card(board.get());
    card.setLeft(25);
    card.setTop(140);
    bool ran = false;
    // Queues a call before Move. If Move ran the event loop, the call would already have run when
    // Move returns.
    QMetaObject::invokeMethod(
        this, [&] { ran = true; }, Qt::QueuedConnection);
    card.Move(15, 625, true, true);
    QVERIFY(!ran);
    // The queued call was still pending and runs on the first processEvents.
    QCoreApplication::processEvents();
    QVERIFY(ran);
}

// Steps: "in" moves the mouse onto the card, "out" off it, "enable"/"disable"
// switch the card. The log names each step and the signals it caused.
void TestPlayingCards::mouseEnterAndLeave_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("log");

    // An enabled card fires enter on each entry and leave on each exit.
    QTest::addRow("enabled card") << QStringLiteral("in out in")
                                  << QStringLiteral("in[enter] out[leave] in[enter]");
    QTest::addRow("disabled card fires nothing")
        << QStringLiteral("disable in out") << QStringLiteral("disable in out");
    // A card enabled while the mouse is already over it fires nothing when the mouse leaves; only
    // a fresh entry fires enter.
    QTest::addRow("enabled under the mouse: nothing until it enters again")
        << QStringLiteral("disable in enable out in")
        << QStringLiteral("disable in enable out in[enter]");
    // A card entered while enabled and then disabled keeps its entered mark. Leaving while
    // disabled fires no leave, returning after enabling fires no second enter, and the next exit
    // fires the leave.
    QTest::addRow("disabled while inside keeps its mark")
        << QStringLiteral("in disable out enable in out")
        << QStringLiteral("in[enter] disable out enable in out[leave]");
}

void TestPlayingCards::mouseEnterAndLeave() {
    QFETCH(QString, script);
    QFETCH(QString, log);

    // A new card appears at 0,0 before it is placed.
    const QPoint away(700, 250);
    QTest::mouseMove(board.get(), away); // away from where the card appears
    TPlayingCards card(board.get());
    // Placed at 200,100, the 71 by 96 card spans x 200–271 and y 100–196, so 230,150 lies inside
    // it and away does not.
    card.setLeft(200);
    card.setTop(100);
    // Lets the placement settle before the signals are connected, so no event caused by placing
    // the card is logged.
    QCoreApplication::processEvents();
    QString seen;
    connect(&card, &TPlayingCards::OnMouseEnter, this, [&](TPlayingCards* sender) {
        QCOMPARE(sender, &card);
        seen += QStringLiteral("[enter]");
    });
    connect(&card, &TPlayingCards::OnMouseLeave, this, [&](TPlayingCards* sender) {
        QCOMPARE(sender, &card);
        seen += QStringLiteral("[leave]");
    });
    const QStringList steps = script.split(QLatin1Char(' '));
    for (const QString& step : steps) {
        // Each step is logged by name, with a space between steps, and the signals it caused are
        // appended right after it, for example "in[enter] out[leave]".
        if (!seen.isEmpty())
            seen += QLatin1Char(' ');
        seen += step;
        // in and out move the mouse. Any other step switches the card, enabling it only for
        // "enable", so "disable" disables it.
        if (step == QLatin1String("in"))
            QTest::mouseMove(board.get(), QPoint(230, 150));
        else if (step == QLatin1String("out"))
            QTest::mouseMove(board.get(), away);
        else
            card.setEnabled(step == QLatin1String("enable"));
    }
    QCOMPARE(seen, log);
}

QTEST_MAIN(TestPlayingCards)
#include "tst_playingcards.moc"
