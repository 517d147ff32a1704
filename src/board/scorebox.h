// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "boardwidgets.h"

#include "engine/presentation.h"

#include <QObject>
#include <QRect>

#include <array>

class QPushButton;

namespace tavo {

// The score box at the board's top right: the score labels in their raised
// frame (points, total points, moves, play time, time bonus) and, below them,
// the leaderboard's columns with their delete button.
//
// Its controls lie directly on the board panel, beside the board's own: the
// skins and the layout address them there, at the board's coordinates. The
// score box owns them, lays them out and reports what the player does with them.
class TScoreBox : public QObject {
    Q_OBJECT

public:
    explicit TScoreBox(QWidget* board);

    // Lines frames, labels and the delete button up from `left`, the left edge
    // of the top row's last slot.
    void layOut(int left);
    // The frame of the score labels; the header's switches line up with it.
    QRect scoreFrame() const;
    // The label that shows `id`; nullptr for a label that is not the score box's.
    TBoardLabel* label(LabelId id) const;
    // The labels' text in the skin colour.
    void setSkinColored(bool on);
    // The leaderboard's three columns ("\r\n" breaks a line) and its delete button.
    void showLeaderboard(const QString& names, const QString& dates, const QString& points,
                         bool deleteVisible);

signals:
    void deleteLeaderboardClicked();
    // The mouse button went up on the delete button: it keeps no keyboard focus.
    void buttonReleased();
    void controlEntered(QWidget* control);
    void controlLeft(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kScoreLabels = 5; // LabelId::Punkte .. LabelId::Bonus

    TSkinPanel* b_kopf = nullptr;
    std::array<TBoardLabel*, kScoreLabels> fScoreLabels{};
    TSkinPanel* b_punkte = nullptr;
    TBoardLabel* lb_bester = nullptr;
    TBoardLabel* lb_datum = nullptr;
    TBoardLabel* lb_bp = nullptr;
    QPushButton* btn_delhighscore = nullptr;
};

} // namespace tavo
