// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "boardwidgets.h"
#include "engine/engine.h"
#include "media/soundplayer.h"
#include "services/gamesettings.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

namespace tavo {

class TAppHint;
class TBackgroundMusic;
class TBoardView;
class TCKMultimediaTimer;
class TCursorAnimator;
class THeaderBar;
class TMenuPanel;
class TPlayingCards;
class TScoreBox;
class TLeaderboard;
class TSkinManager;
class TWindowVisibility;

// The main window. It composes its parts: the header (THeaderBar), the board
// (TBoardView) with the score box (TScoreBox) and the menu (TMenuPanel) on it.
// The game itself lives in the engine; the window is the presentation between
// the two: it shows what the engine describes through the parts and hands the
// engine what the player does with them. It keeps the skins, the timers, the
// cursors, the settings of the switches and the keys.
class TFrmTavo64 : public QWidget, public Presentation {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 834;
    static constexpr int kClientHeight = 620;
    // The message the window posts to itself when first shown.
    static constexpr int kFirstShowMessage = 1024 + 300;

    // `random` replaces the clock-seeded deals (tests).
    explicit TFrmTavo64(std::unique_ptr<RandomSource> random = nullptr, QWidget* parent = nullptr);
    ~TFrmTavo64() override;

    GameEngine& engine() { return *fEngine; }
    TLeaderboard& leaderboard() { return *fLeaderboard; }
    TAppHint& appHint() { return *fAppHint; }
    TPlayingCards* card(int n) const;
    TPicture* slotPicture(int s) const;
    QString skinName() const;
    ScreenCursor screenCursor() const { return fScreenCursor; }
    // 1 once the first game has been dealt after the window was first shown.
    int Tag() const { return fTag; }
    bool hintHandlerAttached() const { return fHintHandlerAttached; }
    THeaderBar* header() const { return fHeader; }
    TBoardView* board() const { return fBoard; }
    // The insect's step, as the timer runs it.
    void t_aniTimer();
    TBackgroundMusic& music() { return *fMusic; }

    // ---- Commands (keyboard, menu and header).
    void btn_menueClick();
    void HideMenu();
    void btn_newClick();
    void btn_stufeClick(int level);
    void btn_exitClick();
    void btn_helpClick();
    void btn_updateClick();
    // The quiet check for a newer version at start; its result goes to the internet button.
    void CheckForNewVersion();
    // The internet button shows whether the computer is connected (each header timer tick).
    bool ShowInternetState();
    // True while an update runs (from the click until its last message is answered).
    bool updateRunning() const { return fUpdateRunning; }
    void btn_unddoClick();
    void bild_goClick();
    void lb_midiClick();
    void btn_prevClick();
    void btn_nextClick();
    void btn_soundClick(QObject* sender);
    void btn_hintClick();
    void btn_insektClick();
    void btn_delhighscoreClick();
    void i_aniClick();
    // The key handler that sees every key of the window first.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);

    // ---- Skins.
    void ApplySkin();
    void NextSkin();

    // ---- Presentation.
    void cardChanged(int n) override;
    void cardMoved(int n, QPoint from) override;
    void cardRaised(int n) override;
    void slotChanged(int s) override;
    void targetChanged(int t) override;
    void labelChanged(LabelId id) override;
    void controlChanged(ControlId id) override;
    void levelChanged(int level) override;
    void boardRepaint() override;
    void boardFlash(bool on) override;
    void blinkerChanged(bool enabled) override;
    void applicationHintChanged(const QString& text) override;
    void hintForwardingChanged(bool attached) override;
    void birdShowHintChanged(bool on) override;
    void screenCursorChanged(ScreenCursor cursor) override;
    void playTone(int frequencyHz, int durationMs, int volume) override;
    void playSound(const QString& name, bool synchronous) override;
    bool hasSoundDevice() override;
    void delay(int ms) override;
    bool askYesNo(const QString& question) override;
    void offerLeaderboardEntry(int score) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void FormCreate();
    void WMFirstShow();
    void layoutScoreBox();
    void layoutHeader();
    void readSwitchSettings();
    void updateInsectTimer();
    void showLeaderboard();
    void SetSoundState(int on);
    void SetVoiceState(int on);
    // The bird says `text` in its balloon (its greeting clip follows the voice switch).
    void sayHint(const QString& text);
    void setScreenCursor(ScreenCursor cursor);
    void returnFocusToBoard();
    void generic_MouseEnter(QObject* sender);
    void generic_MouseLeave();
    // The mouse moved over the menu button (opens the menu) or over a place that closes it.
    void GenericMouseMove(bool menuButton);
    void DisplayHint(const QString& text);
    // The bird's greeting clip: the one place it is played from.
    void playGreeting();
    // Runs an engine call from an event handler; an error is reported, never thrown on.
    void guarded(const std::function<void()>& action);

    std::unique_ptr<GameEngine> fEngine;
    TAppHint* fAppHint = nullptr;
    TSkinManager* fSkin = nullptr;
    GameSettings fSettings;
    // Tones, clips and the device check; its switch follows the sound switch.
    TSoundPlayer fSound;
    QStringList SkinList;

    // The parts.
    THeaderBar* fHeader = nullptr;
    TBoardView* fBoard = nullptr;
    TScoreBox* fScoreBox = nullptr;
    TLeaderboard* fLeaderboard = nullptr;
    TMenuPanel* fMenu = nullptr;
    TBackgroundMusic* fMusic = nullptr;
    // The engine's labels by id, wherever they lie.
    std::array<TBoardLabel*, kLabelCount> fLabels{};

    // Timers.
    TCKMultimediaTimer* t_blinker = nullptr;
    TCKMultimediaTimer* t_ani = nullptr;
    TCKMultimediaTimer* t_midi = nullptr;
    TCKMultimediaTimer* t_kopf = nullptr;
    TWindowVisibility* fVisibility = nullptr;

    // The program's three cursors: busy, normal, hover.
    std::array<TCursorAnimator*, 4> fCursors{};
    ScreenCursor fScreenCursor = ScreenCursor::Normal;
    bool fCursorShown = false;

    QString UpdateCategory;
    // The newer version the quiet check found; empty while none is known.
    QString fFoundVersion;
    int fInternetTicks = 0;
    bool fUpdateRunning = false;
    int fTag = 0;
    bool fHintHandlerAttached = false;
    bool fBirdShowHint = true;
};

} // namespace tavo
