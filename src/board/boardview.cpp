// SPDX-License-Identifier: GPL-3.0-or-later
#include "boardview.h"

#include "controls.h"
#include "playingcards.h"
#include "scorebox.h"
#include "skinmanager.h"

#include "media/insect.h"
#include "media/rotateimage.h"
#include "services/services.h"

#include <QMouseEvent>
#include <QRandomGenerator>

#include <algorithm>

namespace tavo {

namespace {

// Only HandPoint gives the pointing hand; every other CardCursor value shows the arrow.
Qt::CursorShape cursorShape(CardCursor cursor) {
    return cursor == CardCursor::HandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

// Right and middle are mapped; every other button, including NoButton and extra buttons, counts as
// Left.
MouseButton buttonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return MouseButton::Left;
    }
}

// buttons() holds the buttons down at the time of the event. On a press it includes the button
// just pressed; on a release it no longer includes the released one.
ShiftState shiftOf(const QMouseEvent* event, bool doubleClick = false) {
    ShiftState s;
    const Qt::KeyboardModifiers m = event->modifiers();
    s.shift = m.testFlag(Qt::ShiftModifier);
    s.ctrl = m.testFlag(Qt::ControlModifier);
    s.alt = m.testFlag(Qt::AltModifier);
    const Qt::MouseButtons b = event->buttons();
    s.left = b.testFlag(Qt::LeftButton);
    s.right = b.testFlag(Qt::RightButton);
    s.middle = b.testFlag(Qt::MiddleButton);
    s.doubleClick = doubleClick;
    return s;
}

} // namespace

// Later-created children stack above earlier ones, so creation order decides what covers what:
// pictures and labels first, then the score box, then the undo button, insect and music line.
TBoardView::TBoardView(QWidget* window)
    : TSkinPanel(window, QStringLiteral("p_karten"), QRect(0, 100, 834, 520)) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    fHover = new THoverWatch(this);
    connect(fHover, &THoverWatch::entered, this, &TBoardView::controlEntered);
    connect(fHover, &THoverWatch::left, this, &TBoardView::controlLeft);

    // While a target pile has no count hint, it is named for its suit.
    const QString targetNames[kTargetCount + 1] = {
        QString(), QStringLiteral("Ablage Karo"), QStringLiteral("Ablage Herz"),
        QStringLiteral("Ablage Pik"), QStringLiteral("Ablage Kreuz")};
    // Targets are numbered 1 to kTargetCount, and index 0 of back_ and targetNames is unused. The
    // event filter is what gives eventFilter the targets' Enter, Leave and MouseMove events.
    for (int t = 1; t <= kTargetCount; ++t) {
        auto* back = new TPicture(this, QStringLiteral("back_%1").arg(t), board::targetRect(t));
        back->setPicture(artPicture(QStringLiteral("back_%1").arg(t)));
        back->installEventFilter(this);
        connect(back, &TPicture::clicked, this, [this, t] { emit targetClicked(t); });
        back->setProperty(kAccessibleFallback, targetNames[t]);
        back->setAccessibleDescription(targetNames[t]);
        back->setHint(QString());
        back_[std::size_t(t)] = back;
    }
    // Only the first target is tracked, so only it reports moves without a held button.
    // eventFilter turns those moves into panelMouseMove.
    back_[1]->setMouseTracking(true);

    // bild_go and bild_stop sit at almost the same place, with bild_stop hidden at first.
    // showControl decides which of them shows.
    bild_go = new TPicture(this, QStringLiteral("bild_go"), QRect(32, 20, 78, 76));
    bild_go->setPicture(artPicture(QStringLiteral("bild_go")));
    bild_go->setCursor(Qt::PointingHandCursor);
    connect(bild_go, &TPicture::clicked, this, &TBoardView::reshuffleClicked);
    fHover->watch(bild_go);
    bild_stop = new TPicture(this, QStringLiteral("bild_stop"), QRect(31, 20, 79, 76));
    bild_stop->setPicture(artPicture(QStringLiteral("bild_stop")));
    bild_stop->setCursor(Qt::PointingHandCursor);
    bild_stop->hide();
    fHover->watch(bild_stop);

    // The frames are indexed by SlotPicture, so showSlot picks a frame directly from
    // state.picture.
    fSlotFrames[std::size_t(SlotPicture::Unten)] = artPicture(QStringLiteral("b_unten"));
    fSlotFrames[std::size_t(SlotPicture::Nova)] = artPicture(QStringLiteral("b_nova"));
    fSlotFrames[std::size_t(SlotPicture::Nova1)] = artPicture(QStringLiteral("b_nova_1"));

    // Tracking and filtering let moves over this label emit panelMouseMove, like moves over the
    // bare board.
    lb_mischen = new TBoardLabel(this, QStringLiteral("lb_mischen"), QPoint(24, 102),
                                 QStringLiteral("bitte warten..."));
    lb_mischen->setCentredIn(QRect(24, 102, 71, 13));
    lb_mischen->setMouseTracking(true);
    lb_mischen->installEventFilter(this);

    // The score box's controls lie between these and the ones below.
    fScoreBox = new TScoreBox(this);

    // The undo button starts hidden and unplaced; placeUndo gives it its position and picture.
    btn_unddo = new TPicture(this, QStringLiteral("btn_unddo"), QRect(792, 148, 16, 16));
    btn_unddo->setCursor(Qt::PointingHandCursor);
    btn_unddo->hide();
    connect(btn_unddo, &TPicture::clicked, this, &TBoardView::undoClicked);
    fHover->watch(btn_unddo);

    // The hint is set both on i_ani itself and through setWidgetHint. setInsectRandom(nullptr)
    // then builds the walk with the global generator over the panel's current size.
    i_ani = new TRotateImage(this);
    i_ani->setObjectName(QStringLiteral("i_ani"));
    i_ani->setGeometry(748, 204, TInsectWalk::kSize, TInsectWalk::kSize);
    i_ani->setCursor(Qt::PointingHandCursor);
    i_ani->setHint(QStringLiteral("Fang mich! Dafür gibt es 5 Punkte."));
    setWidgetHint(i_ani, i_ani->Hint());
    i_ani->hide();
    connect(i_ani, &TRotateImage::clicked, this, &TBoardView::insectClicked);
    setInsectRandom(nullptr);

    // The music line also serves for longer messages. Clicking it emits musicClicked.
    lb_midi =
        new TBoardLabel(this, QStringLiteral("lb_midi"), QPoint(26, 504),
                        QStringLiteral("Hintergrundmusik ist aus. Leertase (Space) für ein!"));
    lb_midi->setCentredIn(QRect(26, 504, 772, 13));
    // The player's error texts can be long; they never run under the buttons.
    lb_midi->setMaxTextWidth(772);
    lb_midi->setCursor(Qt::PointingHandCursor);
    connect(lb_midi, &TBoardLabel::clicked, this, &TBoardView::musicClicked);
    fHover->watch(lb_midi);
    btn_prev =
        new TBoardLabel(this, QStringLiteral("btn_prev"), QPoint(2, 504), QStringLiteral("<<"));
    btn_next =
        new TBoardLabel(this, QStringLiteral("btn_next"), QPoint(808, 504), QStringLiteral(">>"));
    for (TBoardLabel* b : {btn_prev, btn_next}) {
        b->setCursor(Qt::PointingHandCursor);
        fHover->watch(b);
    }
    connect(btn_prev, &TBoardLabel::clicked, this, &TBoardView::previousPieceClicked);
    connect(btn_next, &TBoardLabel::clicked, this, &TBoardView::nextPieceClicked);

    // Only these three ControlIds are registered, and they are the ones showControl looks up.
    fControls[std::size_t(ControlId::BildGo)] = bild_go;
    fControls[std::size_t(ControlId::BildStop)] = bild_stop;
    fControls[std::size_t(ControlId::BtnUnddo)] = btn_unddo;
}

TBoardView::~TBoardView() = default;

// Slots are 120 pixels apart, and the row wraps after every sixth slot. Slot 1 lies at (25,140),
// slot 6 at (625,140) and slot 7 at (25,260). This must run before placeUndo, which reads
// fSlots[1].
void TBoardView::createSlots() {
    int x = 25;
    int y = 140;
    for (int s = 1; s <= kPileCount; ++s) {
        auto* slot = new TPicture(this, QStringLiteral("i_%1").arg(s),
                                  QRect(x, y, board::kSlotWidth, board::kSlotHeight));
        slot->setPicture(fSlotFrames[std::size_t(SlotPicture::Unten)]);
        slot->setAccessibleDescription(QStringLiteral("Stapel %1").arg(s));
        slot->show();
        connect(slot, &TPicture::clicked, this, [this, s] { emit slotClicked(s); });
        fHover->watch(slot);
        fSlots[std::size_t(s)] = slot;
        x += 120;
        if (s % 6 == 0) {
            x = 25;
            y += 120;
        }
    }
}

// Each widget takes the engine's record but is forced hidden and unanimated, so no card appears or
// slides until the engine shows it. Card numbers start at 1, and index 0 of fCards is unused.
void TBoardView::createCards(const GameEngine& engine) {
    for (int n = 1; n <= cards::kCount; ++n) {
        auto* c = new TPlayingCards(this);
        c->card() = engine.card(n);
        c->card().visible = false;
        c->card().Animation = false;
        c->resize(board::kCardWidth, board::kCardHeight);
        c->installEventFilter(this);
        connect(c, &TPlayingCards::OnMouseEnter, this, [this, n] { emit cardEntered(n); });
        connect(c, &TPlayingCards::OnMouseLeave, this, [this, n] { emit cardLeft(n); });
        fCards[std::size_t(n)] = c;
        c->sync();
    }
}

// Indices 0 and 1 hold the flies, 2 and 3 the beetles. insectTick relies on this order, and the
// first fly is shown until the first tick.
void TBoardView::loadInsectPictures() {
    const char* const insects[4] = {"fliege_1", "fliege_2", "kaefer_1", "kaefer_2"};
    for (std::size_t i = 0; i < fInsectPictures.size(); ++i)
        fInsectPictures[i] = LoadPngPicture(QStringLiteral(":/art/") + QLatin1String(insects[i]));
    i_ani->setPicture(fInsectPictures[0]);
}

// Every call builds a new walk, so replacing the generator also restarts the insect.
void TBoardView::setInsectRandom(std::function<int(int)> random) {
    if (!random)
        random = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
    fInsect = std::make_unique<TInsectWalk>(size(), std::move(random));
}

// The marker is copied to Tag on every tick. When the insect is not out, the widget is simply
// hidden.
void TBoardView::insectTick(bool running, bool on) {
    fInsect->tick(running, on);
    i_ani->Tag = fInsect->marker();
    if (!fInsect->out()) {
        i_ani->hide();
        return;
    }
    // The beetle offset plus the walk's picture number picks the image: a beetle on picture 1 uses
    // index 3.
    const std::size_t first = fInsect->kind() == TInsectWalk::Kind::Beetle ? 2 : 0;
    i_ani->setPicture(fInsectPictures[first + std::size_t(fInsect->picture())]);
    i_ani->setAngle(fInsect->angle());
    i_ani->move(fInsect->pos());
    // Raising keeps the insect above the cards and controls created after it.
    i_ani->raise();
    i_ani->show();
}

// Tag is cleared along with the catch.
void TBoardView::catchInsect() {
    fInsect->catchIt();
    i_ani->Tag = 0;
    i_ani->hide();
}

// The button is placed inside the score frame's right edge, leaving a third of its width as a gap.
// For a 16-wide button, 16/3 = 5, so x is the frame's right edge minus 21, and y is the first
// slot's top.
void TBoardView::placeUndo(const QRect& scoreFrame, const TArtPicture& picture) {
    btn_unddo->move(scoreFrame.x() + scoreFrame.width() - btn_unddo->width() -
                        btn_unddo->width() / 3,
                    fSlots[1]->y());
    btn_unddo->setPicture(picture);
}

// ---- What the engine describes ------------------------------------------------------------

void TBoardView::showCard(int n, const PlayingCard& record) {
    // Numbers that card() does not resolve to a widget are ignored.
    TPlayingCards* c = card(n);
    if (!c)
        return;
    c->card() = record;
    c->sync();
}

// Setting the recorded position to `from` first makes Move slide from there to the record's place.
// Move takes top before left; afterwards the full record replaces the widget's one.
void TBoardView::slideCard(int n, QPoint from, const PlayingCard& record) {
    TPlayingCards* c = card(n);
    if (!c)
        return;
    // The widget slides from where it lies now (which is `from`).
    c->card().left = from.x();
    c->card().top = from.y();
    c->card().Animation = record.Animation;
    c->Move(record.top, record.left, record.enabled, record.visible);
    c->card() = record;
    c->sync();
}

void TBoardView::raiseCard(int n) {
    if (TPlayingCards* c = card(n))
        c->raise();
}

// The slot's frame, visibility, hint and cursor all come from the state; an unknown slot number is
// ignored.
void TBoardView::showSlot(int s, const SlotState& state) {
    TPicture* slot = slotPicture(s);
    if (!slot)
        return;
    slot->setPicture(fSlotFrames[std::size_t(state.picture)]);
    slot->setVisible(state.visible);
    slot->setHint(state.Hint);
    slot->setCursor(cursorShape(state.cursor));
}

void TBoardView::showControl(ControlId id, const ControlState& state) {
    TPicture* control = fControls[std::size_t(id)];
    control->setVisible(state.visible);
    control->setHint(state.Hint);
    control->setCursor(cursorShape(state.cursor));
}

// `t` is expected to be between 1 and kTargetCount; it is not checked.
void TBoardView::setTargetHint(int t, const QString& hint) {
    back_[std::size_t(t)]->setHint(hint);
}

void TBoardView::setFlash(bool on) {
    TSkinManager::setFlash(this, on);
}

void TBoardView::setMusicLineVisible(bool visible) {
    lb_midi->setVisible(visible);
}

void TBoardView::setPieceButtonsVisible(bool visible) {
    btn_prev->setVisible(visible);
    btn_next->setVisible(visible);
}

void TBoardView::setMusicText(const QString& text) {
    lb_midi->setCaption(text);
}

void TBoardView::setSkinColored(bool on) {
    for (TBoardLabel* label : {lb_mischen, lb_midi, btn_prev, btn_next})
        TSkinManager::setSkinColored(label, on);
}

// ---- The player's mouse -------------------------------------------------------------------

void TBoardView::mouseMoveEvent(QMouseEvent* event) {
    // A move that a child passed on belongs to that child, not to the board.
    if (!childAt(event->position().toPoint()))
        emit panelMouseMove();
    // The move still reaches the base panel whether or not it was emitted.
    TSkinPanel::mouseMoveEvent(event);
}

// A press on a child is left to that child; only a single press on the bare board emits
// boardPressed.
void TBoardView::mousePressEvent(QMouseEvent* event) {
    // A double click arrives here too (as its second press); it asks for nothing.
    if (event->type() == QEvent::MouseButtonPress && !childAt(event->position().toPoint()))
        emit boardPressed(buttonOf(event->button()));
    TSkinPanel::mousePressEvent(event);
}

// The search starts after the unused index 0, so the position found is the card number itself, and
// 0 means "not a card".
int TBoardView::cardNumber(const QObject* widget) const {
    const auto it = std::find(fCards.begin() + 1, fCards.end(), widget);
    return it == fCards.end() ? 0 : int(it - fCards.begin());
}

int TBoardView::targetNumber(const QObject* widget) const {
    const auto it = std::find(back_.begin() + 1, back_.end(), widget);
    return it == back_.end() ? 0 : int(it - back_.begin());
}

// Card widgets are handled by cardEvent. Targets and labels are only observed: this filter never
// consumes their events.
bool TBoardView::eventFilter(QObject* watched, QEvent* event) {
    if (const int n = cardNumber(watched))
        return cardEvent(n, event);
    const int t = targetNumber(watched);
    switch (event->type()) {
    case QEvent::Enter:
        if (t)
            emit targetEntered(t);
        break;
    case QEvent::Leave:
        if (t)
            emit targetLeft(t);
        break;
    case QEvent::MouseMove:
        // The first target pile and the reshuffle label close the menu, like the board.
        if (t == 1 || watched == lb_mischen)
            emit panelMouseMove();
        break;
    default:
        break;
    }
    return false;
}

// Presses and double clicks both become cardPressed, with the double click carried in ShiftState.
// Move positions are mapped from the card into the top-level window. Every mouse event of a card
// is consumed here, while other events such as Enter and Leave pass on.
bool TBoardView::cardEvent(int n, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const bool dbl = event->type() == QEvent::MouseButtonDblClick;
        emit cardPressed(n, buttonOf(me->button()), shiftOf(me, dbl));
        return true;
    }
    case QEvent::MouseMove: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint client = card(n)->mapTo(window(), me->position().toPoint());
        emit cardMouseMove(n, shiftOf(me), client);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        emit cardReleased(n, buttonOf(me->button()), shiftOf(me));
        return true;
    }
    default:
        return false;
    }
}

} // namespace tavo
