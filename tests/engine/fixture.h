// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the engine tests share: card numbers by name, board positions to lay
// out, a picture of the whole board, and a game played against the recorder.
#include "recorder.h"

#include "engine/autoplayer.h"
#include "engine/engine.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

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

// Level 2: the Kreuz Dame on pile 5 may go onto her King on pile 1; after that
// only Kings lie on top and the game asks for a reshuffle.
inline Layout lastMoveBeforeAReshuffle() {
    Layout l = kingsOnTop();
    l.piles[1] = {kreuz(11), kreuz(13)};
    l.piles[5] = {kreuz(12)};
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
    b.values.reserve(512);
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

// How a test wants its game: the level (chosen after the first deal, as a player
// would, or before it when the test deals itself), the deck's seed or a random
// source of its own, and whether the first game is dealt at once.
struct GameOptions {
    int level = 1;
    quint64 seed = 1;
    bool deal = true;
    std::unique_ptr<tavo::RandomSource> random = nullptr;
};

// One game against the recorder, on a seeded deck and a clock the test moves by
// hand (`now`, in ms). With `deal` false a test sets switches first and then
// calls `g.firstGame()` itself.
struct Game {
    explicit Game(GameOptions options = {})
        : g(rec, options.random ? std::move(options.random)
                                : std::make_unique<tavo::SeededRandom>(options.seed)) {
        rec.engine = &g;
        g.setClock([this] { return now; });
        if (options.deal)
            g.firstGame();
        if (options.level != g.level())
            g.btn_stufeClick(options.level);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Recorder rec;
    qint64 now = 0;
    tavo::GameEngine g;
    tavo::AutoPlayer player{g};
};
