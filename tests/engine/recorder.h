#pragma once

#include "engine/engine.h"

#include <QList>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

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
    }
    void cardRaised(int) override {}
    void slotChanged(int) override {}
    void targetChanged(int) override {}
    void labelChanged(tavo::LabelId) override {}
    void controlChanged(tavo::ControlId) override {}
    void levelChanged(int level) override { levels.append(level); }
    void boardRepaint() override {}
    void boardFlash(bool on) override {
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

    int cardChanges = 0;
    QList<std::pair<int, QPoint>> moves;
    QList<QPoint> moveTargets;
    QList<int> levels;
    int flashes = 0;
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
            onWait(ms);
            inWait_ = false;
        }
    }
    bool inWait_ = false;
};

// Card numbers by suit and rank.
constexpr int kreuz(int rank) {
    return rank;
}
constexpr int karo(int rank) {
    return 13 + rank;
}
constexpr int herz(int rank) {
    return 26 + rank;
}
constexpr int pik(int rank) {
    return 39 + rank;
}

// A board position for `GameEngine::setPosition`: the named lower piles
// (bottom to top) and the heights of the target piles Karo, Herz, Pik, Kreuz.
struct Layout {
    std::map<int, std::vector<int>> piles;
    std::array<int, tavo::kTargetCount + 1> targets{0, 13, 13, 13, 13};
    int reshufflesUsed = 0;

    tavo::GameEngine::PileLists pileLists() const {
        tavo::GameEngine::PileLists lists;
        for (const auto& [s, cards] : piles)
            lists[std::size_t(s)] = cards;
        return lists;
    }
};

// A King on top of every non-empty pile and nothing else to move: Bube, Dame
// and König of each suit on piles 1..4.
inline Layout kingsOnTop(int reshufflesUsed = 0) {
    Layout l;
    l.targets = {0, 10, 10, 10, 10};
    for (int suit = 0; suit < 4; ++suit)
        l.piles[std::size_t(1 + suit)] = {suit * 13 + 11, suit * 13 + 12, suit * 13 + 13};
    l.reshufflesUsed = reshufflesUsed;
    return l;
}

// The Karo Ass under the Kreuz Dame, which may go onto its King on pile 2;
// Zwei and Drei of Karo on top of piles 4 and 3, so they follow the Ass up.
inline Layout karoAssUnderKreuzDame() {
    Layout l;
    l.targets = {0, 0, 13, 13, 10};
    l.piles[1] = {karo(1), kreuz(12)};
    l.piles[2] = {kreuz(11), kreuz(13)};
    l.piles[3] = {karo(13), karo(3)};
    l.piles[4] = {karo(12), karo(2)};
    l.piles[5] = {karo(4), karo(5), karo(6), karo(7), karo(8), karo(9), karo(10), karo(11)};
    return l;
}

inline void lay(tavo::GameEngine& game, const Layout& layout, bool settle = true) {
    game.setPosition(layout.pileLists(), layout.targets, settle, layout.reshufflesUsed);
}

// The top-left spot of a card lying on lower pile s.
inline QPoint pileSpot(int s) {
    const QRect r = tavo::board::slotRect(s);
    return {r.left() + tavo::board::kCardInsetX, r.top() + tavo::board::kCardInsetY};
}

// Everything that makes up the board: tables and card places.
struct BoardImage {
    std::vector<int> values;
    bool operator==(const BoardImage&) const = default;
};

inline BoardImage boardImage(const tavo::GameEngine& g) {
    BoardImage b;
    for (int s = 1; s <= tavo::kPileCount; ++s) {
        b.values.push_back(g.pileCount(s));
        for (int p = 1; p <= g.pileCount(s); ++p)
            b.values.push_back(g.pileCard(s, p));
    }
    for (int t = 1; t <= tavo::kTargetCount; ++t) {
        b.values.push_back(g.targetCount(t));
        for (int p = 1; p <= g.targetCount(t); ++p)
            b.values.push_back(g.targetCard(t, p));
    }
    for (int n = 1; n <= tavo::cards::kCount; ++n) {
        const auto& c = g.card(n);
        b.values.insert(b.values.end(),
                        {c.left, c.top, c.Stapel, c.StapelPosi, int(c.Position), int(c.visible)});
    }
    return b;
}
