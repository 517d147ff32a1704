// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/engine.h"

#include <QList>
#include <QPoint>
#include <QScopeGuard>
#include <QStringList>

#include <functional>

// A presentation that records what the game asks of the screen, and lets a
// test act from inside the game's waits (where real events would arrive).
class Recorder : public tavo::Presentation {
public:
    struct Tone {
        int frequency;
        int durationMs;
        int volume;
        bool operator==(const Tone&) const = default;
    };

    void cardChanged(int) override { ++cardChanges; }
    void cardMoved(int n, QPoint from) override {
        moves.append({n, from});
        if (engine)
            moveTargets.append(QPoint(engine->card(n).left, engine->card(n).top));
        if (onCardMoved)
            onCardMoved(n);
    }
    void cardRaised(int) override {}
    void slotChanged(int) override {}
    void targetChanged(int) override {}
    void labelChanged(tavo::LabelId) override {}
    void controlChanged(tavo::ControlId) override {}
    void levelChanged(int level) override { levels.append(level); }
    void boardRepaint() override {}
    void boardFlash(bool on) override {
        flashOn = on;
        if (on)
            ++flashes;
    }
    void blinkerChanged(bool enabled) override { blinker = enabled; }
    void applicationHintChanged(const QString& text) override { hints.append(text); }
    void hintForwardingChanged(bool attached) override { forwarding.append(attached); }
    void birdShowHintChanged(bool on) override { birdShowHint.append(on); }
    void screenCursorChanged(tavo::ScreenCursor c) override { cursors.append(c); }
    void playTone(int frequency, int durationMs, int volume) override {
        tones.append({frequency, durationMs, volume});
        wait(0);
    }
    void playSound(const QString& name, bool synchronous) override {
        sounds.append(name + (synchronous ? QStringLiteral(" sync") : QString()));
    }
    bool hasSoundDevice() override { return soundDevice; }
    void delay(int ms) override {
        ++delays;
        delayedMs += ms;
        wait(ms);
    }
    bool askYesNo(const QString& question) override {
        questions.append(question);
        return answerYes;
    }
    void offerLeaderboardEntry(int score) override { offers.append(score); }

    // Set to read where moved cards went.
    const tavo::GameEngine* engine = nullptr;
    // Called where the game waits with events flowing.
    std::function<void(int ms)> onWait;
    // Called when a card has been moved (slid or jumped) to its new place.
    std::function<void(int n)> onCardMoved;

    int cardChanges = 0;
    QList<std::pair<int, QPoint>> moves;
    QList<QPoint> moveTargets;
    QList<int> levels;
    int flashes = 0;
    bool flashOn = false;
    bool blinker = false;
    QStringList hints;
    QList<bool> forwarding;
    QList<bool> birdShowHint;
    QList<tavo::ScreenCursor> cursors;
    QList<Tone> tones;
    QStringList sounds;
    bool soundDevice = false;
    int delays = 0;
    qint64 delayedMs = 0;
    bool answerYes = false;
    QStringList questions;
    QList<int> offers;

private:
    void wait(int ms) {
        if (onWait && !inWait_) {
            inWait_ = true;
            // A test may raise from inside a wait; the next wait must still reach it.
            const auto reset = qScopeGuard([this] { inWait_ = false; });
            onWait(ms);
        }
    }
    bool inWait_ = false;
};
