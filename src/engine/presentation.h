// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QString>

namespace tavo {

// The screen cursor the game asks for (the program's own cursors 1..3).
enum class ScreenCursor { Busy = 1, Normal = 2, Hover = 3 };

// Picture shown in a lower-pile slot: normal frame, highlight, lone-King highlight.
enum class SlotPicture { Unten, Nova, Nova1 };

// Labels of the score box and the reshuffle label.
enum class LabelId { Punkte, GesamtPunkte, Zug, Time, Bonus, Mischen };
inline constexpr int kLabelCount = 6;

// Font colour of the reshuffle label: that of the menu button, or maroon while it asks.
enum class LabelColor { Normal, Maroon };

// Controls whose visibility, hint or cursor the game switches.
enum class ControlId { BildGo, BildStop, BtnUnddo };
inline constexpr int kControlCount = 3;

// Everything the game wants shown or done outside itself. The main window
// implements it; tests implement it with a recorder. Notifications say *what*
// changed; the new state is read back from the engine's records.
class Presentation {
public:
    virtual ~Presentation() = default;

    // Card n's record changed: place (a jump), visibility, enabled, side, back, hint, cursor.
    virtual void cardChanged(int n) = 0;
    // Card n was moved by its `Move`: the record holds the new place, visibility and
    // enabled state. Bring it to front; slide from `from` when its `Animation` is set.
    virtual void cardMoved(int n, QPoint from) = 0;
    // Card n goes in front of all other cards.
    virtual void cardRaised(int n) = 0;

    // Slot s (1..18): picture, visibility, hint, cursor.
    virtual void slotChanged(int s) = 0;
    // Target picture t (1..4): hint.
    virtual void targetChanged(int t) = 0;
    virtual void labelChanged(LabelId id) = 0;
    virtual void controlChanged(ControlId id) = 0;
    // The level buttons: only the chosen level shows pressed.
    virtual void levelChanged(int level) = 0;

    // Repaint the board now (pacing of deals and fans).
    virtual void boardRepaint() = 0;
    // Board panel in the flash colour (on) or its normal colour (off).
    virtual void boardFlash(bool on) = 0;
    // The blink timer of the reshuffle label runs or stops.
    virtual void blinkerChanged(bool enabled) = 0;

    virtual void applicationHintChanged(const QString& text) = 0;
    // Whether the application hint text is forwarded to the bird (off during a deal).
    virtual void hintForwardingChanged(bool attached) = 0;
    // Whether the bird shows hints at all (off during a reshuffle).
    virtual void birdShowHintChanged(bool on) = 0;
    virtual void screenCursorChanged(ScreenCursor cursor) = 0;

    // A synthesised tone; may dispatch events while it plays.
    virtual void playTone(int frequencyHz, int durationMs, int volume) = 0;
    // A recorded clip by its resource name (case-insensitive: "caro_d", "Applaus").
    virtual void playSound(const QString& name, bool synchronous) = 0;
    virtual bool hasSoundDevice() = 0;
    // Wait ms milliseconds while events are dispatched.
    virtual void delay(int ms) = 0;
    // Modal Yes/No question; true on Yes.
    virtual bool askYesNo(const QString& question) = 0;
    // A won game offers a place in the leaderboard with this score.
    virtual void offerLeaderboardEntry(int score) = 0;
};

// A presentation that shows nothing: for demos, benchmarks and headless runs.
class NullPresentation : public Presentation {
public:
    void cardChanged(int) override {}
    void cardMoved(int, QPoint) override {}
    void cardRaised(int) override {}
    void slotChanged(int) override {}
    void targetChanged(int) override {}
    void labelChanged(LabelId) override {}
    void controlChanged(ControlId) override {}
    void levelChanged(int) override {}
    void boardRepaint() override {}
    void boardFlash(bool) override {}
    void blinkerChanged(bool) override {}
    void applicationHintChanged(const QString&) override {}
    void hintForwardingChanged(bool) override {}
    void birdShowHintChanged(bool) override {}
    void screenCursorChanged(ScreenCursor) override {}
    void playTone(int, int, int) override {}
    void playSound(const QString&, bool) override {}
    bool hasSoundDevice() override { return false; }
    void delay(int) override {}
    bool askYesNo(const QString&) override { return false; }
    void offerLeaderboardEntry(int) override {}
};

} // namespace tavo
