// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playingcard.h"
#include "presentation.h"
#include "random.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tavo {

// Geometry of the board panel, in pixels.
namespace board {
inline constexpr int kCardWidth = 72;
inline constexpr int kCardHeight = 96;
inline constexpr int kSlotWidth = 86;
inline constexpr int kSlotHeight = 110;
inline constexpr int kCardInsetX = 7;     // a card lies this far right of its slot's left edge
inline constexpr int kCardInsetY = 8;     // ... and this far below its top edge
inline constexpr int kLowerAreaTop = 140; // top of slot 1: dragged cards stay below
inline constexpr int kDragMaxTop = 387;
inline constexpr int kDragMaxLeft = 717;
inline constexpr int kBoardTopInWindow = 100; // the board panel lies this far below the client top

// Slot s = 1..18.
QRect slotRect(int s);
// Target picture t = 1..4.
QRect targetRect(int t);
} // namespace board

// One card's place, as kept in the undo list.
struct TCardRecord {
    qint32 left = 0;
    qint32 top = 0;
    qint32 value = 0;
    qint32 index = 0;
    qint32 stapel = 0;
    TPosition position = TPosition::posNone;
    qint32 stapelposi = 0;
    qint32 zug = 0;
    bool operator==(const TCardRecord&) const = default;
};
using TTempCard = std::array<TCardRecord, cards::kCount + 1>; // index 1..52

// One undo entry: the board before a move.
struct TZugObject {
    TZugObject(const TTempCard& zug, int anzahlZuege, int punkte)
        : fZug(zug), fPunkte(punkte), fAnzahlZuege(anzahlZuege) {}
    TTempCard fZug;
    int fPunkte;
    int fAnzahlZuege;
};

struct SlotState {
    SlotPicture picture = SlotPicture::Unten;
    bool visible = true;
    QString Hint;
    bool ShowHint = true;
    CardCursor cursor = CardCursor::Normal;
};

struct TargetState {
    QString Hint;
};

struct LabelState {
    QString caption;
    bool visible = true;
    LabelColor color = LabelColor::Normal;
    int Tag = 0;
};

struct ControlState {
    bool visible = true;
    QString Hint;
    CardCursor cursor = CardCursor::HandPoint;
    int Tag = 0;
};

enum class MouseButton { Left, Right, Middle };

// Modifier and button state that comes with a mouse event.
struct ShiftState {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool left = false;
    bool right = false;
    bool middle = false;
    bool doubleClick = false;
};

// The whole game: board tables, cards, score, undo and the board input logic.
// It never sees a widget; everything shown goes through `Presentation`.
//
// Operations that wait with events flowing (deal, reshuffle, move, fan, undo,
// suggestion, the win layout) mark the engine busy; a player's command that
// would change the board while one of them runs is refused.
class GameEngine {
public:
    explicit GameEngine(Presentation& presentation,
                        std::unique_ptr<RandomSource> random = std::make_unique<ClockRandom>());
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // ---- Player commands. Each returns false when refused because the board is busy.
    bool firstGame();                              // once, after the window is first shown
    bool newGame();                                // "Neues Spiel"
    bool bild_goClick(bool senderIsBildGo = true); // reshuffle
    bool btn_unddoClick();
    bool btn_stufeClick(int level);

    // ---- Board input, called by the window's event handlers.
    void CardMouseDown(int n, MouseButton button, ShiftState shift);
    // `cursorInClient`: the mouse in the main window's client coordinates.
    void CardMouseMove(int n, ShiftState shift, QPoint cursorInClient);
    void CardMouseUp(int n, MouseButton button, ShiftState shift);
    void CardMouseEnter(int n);
    void CardMouseLeave();
    void SlotClick(int s);
    void SlotMouseLeave() { ClearSlotHighlight(); }
    void back_oben_Click(int t);
    void back_MouseEnter(int t);
    void p_karten_MouseDown(MouseButton button);

    // ---- Timers.
    void t_kopfTimer();    // play clock, every second
    void t_blinkerTimer(); // blinks the reshuffle label while enabled

    // ---- Switches owned by other parts of the program.
    void setSound(bool on) { my_sound = on; }
    void setHintSwitch(bool on) { btn_hintTag = on ? 1 : 0; }
    // The hint switch attaches or removes the forwarding of hint texts to the bird.
    void setHintForwarding(bool attached) {
        hintForwarding_ = attached;
        presentation_.hintForwardingChanged(attached);
    }
    void setVoiceSwitch(bool on) { btn_voiceTag = on ? 1 : 0; }
    // Points from outside the board (a caught insect).
    void addBonusPoints(int points) { AddPoints(points, true); }

    // Monotonic milliseconds; tests replace the clock.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

    // ---- Read access for the presentation and tests. A card (1..52), lower pile
    // (1..18), target pile (1..4) or position that does not exist is refused
    // with EPlayingCard.
    const PlayingCard& card(int n) const;
    const SlotState& slot(int s) const;
    const TargetState& target(int t) const;
    const LabelState& label(LabelId id) const { return label_[std::size_t(id)]; }
    const ControlState& control(ControlId id) const { return control_[std::size_t(id)]; }
    int pileCount(int s) const;
    int pileCard(int s, int p) const; // p = 1..52, 1 the bottom card
    int targetCount(int t) const;
    int targetCard(int t, int p) const; // p = 0..13: 0 the fixed marker, 1 the Ace
    int topCard(int s) const;           // top card of lower pile s, or kNoCard
    int neededOnTarget(int t) const;    // card target pile t takes next, or kNoCard when full
    int level() const { return my_stufe; }
    int points() const { return my_punkte; }
    int moves() const { return my_zug; }
    int bonus() const { return my_bonus; }
    int undoCount() const { return int(TempZug.size()); }
    std::array<int, 2> tipp() const { return {my_tipp[1], my_tipp[2]}; }
    const QString& tippHint() const { return tipp_hint; }
    const QString& applicationHint() const { return applicationHint_; }
    const QString& playTimeText() const { return my_strTime; }
    ScreenCursor screenCursor() const { return cursor_; }
    bool playing() const { return my_spiel; }
    bool dragging() const { return my_move; }
    int draggedCard() const { return my_card; }
    bool lost() const { return IstVerloren; }
    bool won() const { return won_; }
    bool clockRunning() const { return lb_timeTag == 1; }
    bool blinking() const { return blinking_; }
    bool busy() const { return busyDepth_ > 0 || cursor_ == ScreenCursor::Busy; }
    bool cardHandlersAttached() const { return handlersAttached_; }
    bool cardDragAttached() const { return dragAttached_; }
    int highlightedSlot() const { return fNova; }
    int reshufflesUsed() const { return control(ControlId::BildGo).Tag; }
    bool startupDone() const { return startupDone_; }

    // Lays out a given position as if it had just been dealt, then settles it
    // like a deal (transfers, hints, suggestion) when `settle` is set. `piles`
    // lists each lower pile bottom to top; `targets` how many cards lie on each
    // target pile; `reshufflesUsed` how many reshuffles this game has had. Every
    // card must appear exactly once. For tests and tutorials.
    using PileLists = std::array<std::vector<int>, kPileCount + 1>;
    void setPosition(const PileLists& piles, const std::array<int, kTargetCount + 1>& targets,
                     bool settle = true, int reshufflesUsed = 0);

    // Every broken rule of the board state, in words; empty when all hold.
    QStringList checkInvariants() const;

    // The place of every card now, as an undo entry records it.
    TTempCard snapshot() const;
    // Whether undo can lay out `records`: every card once, with its own face,
    // on a pile and position that exist, the target piles in suit order from
    // the Ace and the lower piles without gaps.
    static bool isValidSnapshot(const TTempCard& records);

    // ---- Rules, exposed for the window's layout and for tests.
    static bool CardOverSlot(int x, int y, int s);
    // Refuses a card number outside 1..52 with EPlayingCard.
    int FindDropPile(int n);
    // Picture of the target pile of card n; throws for an invalid card.
    static QRect Get_BackImage(int n);

    // Board text for the headless demo.
    QString boardText() const;

private:
    // Marks a board operation as running for its whole length, waits included.
    class Busy {
    public:
        explicit Busy(GameEngine& e) : e_(e) { ++e_.busyDepth_; }
        ~Busy() { --e_.busyDepth_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        GameEngine& e_;
    };

    // Keeps the card names a deal announces away from the bird; restores forwarding
    // on every way out.
    class HintPause {
    public:
        explicit HintPause(GameEngine& e)
            : e_(e), active_(e.btn_hintTag == 1 && e.hintForwarding_) {
            if (active_) {
                e_.hintForwarding_ = false;
                e_.presentation_.hintForwardingChanged(false);
            }
        }
        ~HintPause() {
            if (active_) {
                e_.hintForwarding_ = true;
                e_.presentation_.hintForwardingChanged(true);
            }
        }
        HintPause(const HintPause&) = delete;
        HintPause& operator=(const HintPause&) = delete;

    private:
        GameEngine& e_;
        bool active_;
    };

    // Deal and reshuffle.
    using CardSet = std::array<bool, cards::kCount + 1>;
    void runNewGame();
    void ResetBoard();
    void DealCards(const std::vector<int>& order);
    void reshuffle(const std::vector<int>& order);
    int GetMischenCount();
    void clearTargetPiles();
    void endReshuffleRequest();
    std::vector<int> drawOrder(const CardSet& toLay);

    // Moves and placement.
    bool PickUpCard(int n);
    void dropCard();
    void AutoPlaceCard(int n);
    void PlaceCard(int n, int pile, int position, bool onTarget, bool animate);
    void MoveCardUp(int n, int t);
    bool AutoMoveUp();
    void RestackPile(int s);
    void layTargetPiles();
    void popPile(int s);
    bool mayTake(int n) const;
    void cancelDrag();

    // Undo.
    void SaveSnapshot(int pointsBefore);
    void PushUndo(int zug, const TTempCard& snapshot, int pointsBefore);
    const TZugObject& undoEntry(int k) const;
    TTempCard GetUndoEntry(int k);
    void UndoMove();

    // Move search and end of game.
    bool CheckMoves();
    bool settleAndOfferKing();
    void SetSlotHint(int s, int count);
    bool AllPilesEmpty() const;
    void GameWon();
    void GameLost();
    void showSuggestion();
    void flashBoard();

    // Score and time.
    void AddPoints(int a, bool add);
    void SetMoves(int a, bool add);
    void UpdateTime();
    static int bonusForSeconds(qint64 s);

    // Board input helpers.
    void HighlightSlot(int n);
    void ClearSlotHighlight();
    void DragCardTo(int n, int x, int y);
    void fanPile(int s);
    void fanTarget(int t);

    // Effects.
    void Move(int n, int toTop, int toLeft, bool enabled, bool visible);
    void setCardPlace(int n, int left, int top);
    void changeCard(int n) { presentation_.cardChanged(n); }
    void raiseCard(int n) { presentation_.cardRaised(n); }
    void setCursor(ScreenCursor c);
    void setApplicationHint(const QString& text);
    void setLabel(LabelId id, const QString& caption);
    void setLabelVisible(LabelId id, bool visible);
    void setLabelColor(LabelId id, LabelColor color);
    void setControlVisible(ControlId id, bool visible);
    void setControlHint(ControlId id, const QString& hint);
    void setBlinking(bool on);
    void setSlotPicture(int s, SlotPicture picture);
    void tone(int frequency, int durationMs, int volume);
    void delay(int ms) { presentation_.delay(ms); }
    // The top card of lower pile s (1..18), unchecked for the engine's own loops.
    int pileTop(int s) const;
    static void checkCard(int n);
    static void checkPile(int s);
    static void checkTarget(int t);
    ControlState& controlRef(ControlId id) { return control_[std::size_t(id)]; }
    LabelState& labelRef(LabelId id) { return label_[std::size_t(id)]; }
    PlayingCard& cardRef(int n) { return card_[std::size_t(n)]; }
    qint64 nowMs() const { return clock_(); }

    Presentation& presentation_;
    std::unique_ptr<RandomSource> random_;
    std::function<qint64()> clock_;

    // Board tables, 1-based like the piles they describe.
    std::array<PlayingCard, cards::kCount + 1> card_;
    std::array<int, kPileCount + 1> image_in{};
    std::array<std::array<int, cards::kCount + 1>, kPileCount + 1> image_unten{};
    std::array<int, kTargetCount + 1> image_out{};
    std::array<std::array<int, 14>, kTargetCount + 1> image_oben{};
    std::array<SlotState, kPileCount + 1> slot_;
    std::array<TargetState, kTargetCount + 1> target_;
    std::array<LabelState, kLabelCount> label_;
    std::array<ControlState, kControlCount> control_;

    // Game state.
    int my_stufe = 1;
    bool my_init = true;
    bool my_spiel = false;
    bool my_move = false;
    int my_card = 0;
    int my_top = 0;
    int my_left = 0;
    int my_zug = 0;
    int my_punkte = 0;
    int my_bonus = 0;
    std::array<int, 3> my_tipp{}; // [1] card to move, [2] card to lay it on
    QString tipp_hint;
    bool IstVerloren = false;
    qint64 my_playTime = 0;  // monotonic ms at the deal
    qint64 my_pauseTime = 0; // ms, subtracted from the play time
    QString my_strTime;
    TTempCard TempCard{};
    std::vector<TZugObject> TempZug;
    bool my_sound = false;
    int fNova = 0;
    int lb_punkteTag = 0; // points before their last change
    int lb_timeTag = 0;   // 1 while the play clock runs
    int btn_hintTag = 1;
    int btn_voiceTag = 0;
    bool startupDone_ = false;
    bool won_ = false;

    // Presentation state the engine switches.
    QString applicationHint_;
    ScreenCursor cursor_ = ScreenCursor::Normal;
    bool blinking_ = false;
    bool hintForwarding_ = true;
    bool handlersAttached_ = true;
    bool dragAttached_ = true;
    int busyDepth_ = 0;
};

} // namespace tavo
