// SPDX-License-Identifier: GPL-3.0-or-later
#include "menupanel.h"

#include "controls.h"
#include "skinmanager.h"

#include <QPushButton>

namespace tavo {

// The panel starts hidden and is opened by toggle(). It places its buttons in its own coordinates
// and wires their clicks to its signals.
TMenuPanel::TMenuPanel(QWidget* board)
    : TSkinPanel(board, QStringLiteral("p_menue"), QRect(1, 240, 213, 241)) {
    hide();
    // One hover watcher serves every button that menuButton creates. Entering or leaving any of
    // them is passed on as controlEntered or controlLeft.
    auto* hover = new THoverWatch(this);
    connect(hover, &THoverWatch::entered, this, &TMenuPanel::controlEntered);
    connect(hover, &THoverWatch::left, this, &TMenuPanel::controlLeft);
    // Every menu button is 211 by 35 pixels with a bold 11 pixel font. Only the left and top edges
    // differ between buttons.
    const auto menuButton = [this, hover](const QString& name, int left, int top,
                                          const QString& caption, const QString& hint) {
        QPushButton* b = textButton(this, name, QRect(left, top, 211, 35), caption, hint);
        b->setFont(pixelFont(11, true));
        hover->watch(b);
        return b;
    };
    btn_new = menuButton(QStringLiteral("btn_new"), 1, 1, QStringLiteral("&Neues Spiel"),
                         QStringLiteral("Neues Spiel"));
    connect(btn_new, &QPushButton::clicked, this, &TMenuPanel::newGameClicked);
    // The hints are indexed by level number: slot 0 is never read and level 1 gets an empty hint.
    const QString levelHints[4] = {QString(), QString(),
                                   QStringLiteral("Spiel startet mit Stufe 2"),
                                   QStringLiteral("Spiel startet mit Stufe 3")};
    // Level buttons sit at top 1 + 41 × level, which gives 42, 83 and 124. They are stored at
    // btn_stufe[level], so slot 0 stays null.
    for (int level = 1; level <= 3; ++level) {
        QPushButton* b =
            menuButton(QStringLiteral("btn_stufe%1").arg(level), 1, 1 + 41 * level,
                       QStringLiteral("Schwierigkeitsstufe &%1").arg(level), levelHints[level]);
        // A checkable button flips only its own state when clicked. Keeping exactly one button
        // pressed is left to setLevel.
        b->setCheckable(true);
        connect(b, &QPushButton::clicked, this, [this, level] { emit levelClicked(level); });
        btn_stufe[std::size_t(level)] = b;
    }
    btn_stufe[1]->setChecked(true);
    btn_update =
        menuButton(QStringLiteral("btn_update"), 0, 165, QStringLiteral("Download akt. Version"),
                   QStringLiteral("Download der aktuellsten Version"));
    connect(btn_update, &QPushButton::clicked, this, &TMenuPanel::updateClicked);
    btn_exit = menuButton(QStringLiteral("btn_exit"), 1, 205, QStringLiteral("Beenden"),
                          QStringLiteral("Programm wird beendet"));
    connect(btn_exit, &QPushButton::clicked, this, &TMenuPanel::exitClicked);
}

// raise() puts the opened menu above the cards and other children of the board.
void TMenuPanel::toggle() {
    if (isVisible()) {
        hide();
    } else {
        show();
        raise();
    }
}

// A hidden panel is not raised, so calling this on every card move costs nothing while the menu is
// closed.
void TMenuPanel::keepInFront() {
    if (isVisible())
        raise();
}

void TMenuPanel::setLevel(int level) {
    // A level outside 1..3 leaves all three buttons unchecked.
    for (int l = 1; l <= 3; ++l)
        btn_stufe[std::size_t(l)]->setChecked(l == level);
}

void TMenuPanel::setSkinColored(bool on) {
    for (QPushButton* b : {btn_new, btn_stufe[1], btn_stufe[2], btn_stufe[3], btn_update, btn_exit})
        TSkinManager::setSkinColored(b, on);
}

} // namespace tavo
