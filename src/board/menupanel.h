// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "boardwidgets.h"

#include <array>

class QPushButton;

namespace tavo {

// The menu on the board (p_menue): new game, the three levels, the download of
// the current version and exit. Hidden until the header's menu button opens it;
// while shown it lies over the cards.
class TMenuPanel : public TSkinPanel {
    Q_OBJECT

public:
    explicit TMenuPanel(QWidget* board);

    // Open: hide; hidden: show in front of the board's other controls.
    void toggle();
    // Cards that move stay below the open menu.
    void keepInFront();
    // Only the chosen level's button shows pressed.
    void setLevel(int level);
    // The buttons' text in the skin colour.
    void setSkinColored(bool on);

signals:
    void newGameClicked();
    void levelClicked(int level);
    void updateClicked();
    void exitClicked();
    void controlEntered(QWidget* control);
    void controlLeft(QWidget* control);

private:
    QPushButton* btn_new = nullptr;
    std::array<QPushButton*, 4> btn_stufe{}; // 1..3
    QPushButton* btn_update = nullptr;
    QPushButton* btn_exit = nullptr;
};

} // namespace tavo
