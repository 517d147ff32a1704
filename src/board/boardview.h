// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "boardwidgets.h"

#include "engine/engine.h"

#include <QPixmap>

#include <array>
#include <functional>
#include <memory>

namespace tavo {

class THoverWatch;
class TInsectWalk;
class TRotateImage;
class TPlayingCards;
class TScoreBox;

// The board below the header (p_karten): the 18 slots, the four target piles,
// the 52 cards, the reshuffle pictures and label, the undo arrow, the music
// line and the place where the insect crawls; the score box lies on it too.
// Owns these controls and their layout, shows what the engine describes and
// reports the player's mouse as signals in the engine's terms.
class TBoardView : public TSkinPanel {
    Q_OBJECT

public:
    explicit TBoardView(QWidget* window);
    ~TBoardView() override;

    // The creation steps the window runs in its order.
    void createSlots();
    // The 52 cards from the engine's records, hidden until dealt.
    void createCards(const GameEngine& engine);
    void loadInsectPictures();
    // The insect's random source (a whole number in 0 .. bound-1); the default is the
    // program's generator.
    void setInsectRandom(std::function<int(int)> random);
    // The undo arrow at the score frame's right edge, level with the top row of slots.
    void placeUndo(const QRect& scoreFrame, const TArtPicture& picture);

    TScoreBox* scoreBox() const { return fScoreBox; }
    TPlayingCards* card(int n) const { return fCards[std::size_t(n)]; }
    TPicture* slotPicture(int s) const { return fSlots[std::size_t(s)]; }
    TBoardLabel* reshuffleLabel() const { return lb_mischen; }
    QWidget* reshufflePicture() const { return bild_go; }

    // ---- What the engine describes.
    void showCard(int n, const PlayingCard& record);
    // Slides card n from `from` (where it lies now) to its record's place.
    void slideCard(int n, QPoint from, const PlayingCard& record);
    void raiseCard(int n);
    void showSlot(int s, const SlotState& state);
    void showControl(ControlId id, const ControlState& state);
    void setTargetHint(int t, const QString& hint);
    void setFlash(bool on);

    void setMusicLineVisible(bool visible);
    void setPieceButtonsVisible(bool visible);
    void setMusicText(const QString& text);
    // The board's labels in the skin colour.
    void setSkinColored(bool on);

    // ---- The insect.
    // One step of the insect: `running` while a game runs, `on` while the insects' switch is.
    void insectTick(bool running, bool on);
    // Caught: the insect goes until the next tick starts a new one.
    void catchInsect();
    TRotateImage* insect() const { return i_ani; }
    const TInsectWalk& insectWalk() const { return *fInsect; }

signals:
    // The mouse on card n; positions in the window's client coordinates.
    void cardPressed(int n, tavo::MouseButton button, tavo::ShiftState shift);
    void cardMouseMove(int n, tavo::ShiftState shift, QPoint client);
    void cardReleased(int n, tavo::MouseButton button, tavo::ShiftState shift);
    void cardEntered(int n);
    void cardLeft(int n);
    void slotClicked(int s);
    void targetClicked(int t);
    void targetEntered(int t);
    void targetLeft(int t);
    // A button went down on the free board, outside every control.
    void boardPressed(tavo::MouseButton button);
    void reshuffleClicked();
    void undoClicked();
    void insectClicked();
    void musicClicked();
    void previousPieceClicked();
    void nextPieceClicked();
    void controlEntered(QWidget* control);
    void controlLeft(QWidget* control);
    // The mouse moved over the free board, the first target pile or the reshuffle label.
    void panelMouseMove();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool cardEvent(int n, QEvent* event);
    int cardNumber(const QObject* widget) const;
    int targetNumber(const QObject* widget) const;

    THoverWatch* fHover = nullptr;
    std::array<TPicture*, kTargetCount + 1> back_{};
    TPicture* bild_go = nullptr;
    TPicture* bild_stop = nullptr;
    TBoardLabel* lb_mischen = nullptr;
    TScoreBox* fScoreBox = nullptr;
    TPicture* btn_unddo = nullptr;
    TRotateImage* i_ani = nullptr;
    std::unique_ptr<TInsectWalk> fInsect;
    TBoardLabel* lb_midi = nullptr;
    TBoardLabel* btn_prev = nullptr;
    TBoardLabel* btn_next = nullptr;
    // The pictures the engine switches, by id.
    std::array<TPicture*, kControlCount> fControls{};

    std::array<TPicture*, kPileCount + 1> fSlots{};
    std::array<TPlayingCards*, cards::kCount + 1> fCards{};
    // The slot frames by the picture the engine asks for: normal, highlight, lone King.
    std::array<TArtPicture, 3> fSlotFrames;
    std::array<QPixmap, 4> fInsectPictures;
};

} // namespace tavo
