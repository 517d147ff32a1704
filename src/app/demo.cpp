// SPDX-License-Identifier: GPL-3.0-or-later
// Headless demo: deals a seeded game, lets the built-in player play it to the
// end and prints the board after every step. A developer's tool.
#include "engine/autoplayer.h"
#include "engine/engine.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    bool ok = false;
    const quint64 seed = args.size() > 1 ? args.at(1).toULongLong(&ok) : 1;
    QTextStream out(stdout);
    if (args.size() > 1 && !ok) {
        out << "usage: tavo64-demo [seed]\n";
        return 2;
    }

    tavo::NullPresentation screen;
    tavo::GameEngine game(screen, std::make_unique<tavo::SeededRandom>(seed));
    game.firstGame();
    out << "Seed " << seed << ", level " << game.level() << "\n" << game.boardText() << "\n";
    int step = 0;
    tavo::AutoPlayer player(game);
    while (step < 1000 && player.step()) {
        ++step;
        out << "Step " << step << ": "
            << QString(game.applicationHint()).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
            << "\n"
            << game.boardText() << "\n";
    }
    out << (game.won()    ? "Gewonnen"
            : game.lost() ? "Verloren"
                          : "Kein Zug mehr")
        << " nach " << step << " Schritten, " << game.points() << " Punkte.\n";
    return 0;
}
