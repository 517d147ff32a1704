// SPDX-License-Identifier: GPL-3.0-or-later
#include "scorebox.h"

#include "controls.h"
#include "skinmanager.h"

#include <QEvent>
#include <QPushButton>

namespace tavo {

// The labels, panels and button are children of the board, not of this object. This object stays a
// QObject child of the board, which carries the signals and the event filter. The x values given
// here hold until layOut() moves them.
TScoreBox::TScoreBox(QWidget* board) : QObject(board) {
    b_kopf = new TSkinPanel(board, QStringLiteral("b_kopf"), QRect(618, 6, 200, 57));
    b_kopf->setFrameStyle(QFrame::Panel | QFrame::Raised);
    const auto scoreLabel = [board](const char* name, QPoint place, const QString& caption) {
        return new TBoardLabel(board, QLatin1String(name), place, caption);
    };
    // label() indexes this list by the numeric value of LabelId, so this order decides which label
    // each id returns.
    fScoreLabels = {
        scoreLabel("lb_punkte", {637, 15}, QStringLiteral("Punkte:")),
        scoreLabel("lb_gesamtpunkte", {712, 15}, QStringLiteral("Punkte ges.:")),
        scoreLabel("lb_zug", {638, 26}, QStringLiteral("Züge:")),
        scoreLabel("lb_time", {631, 36}, QStringLiteral("Spielzeit:")),
        scoreLabel("lb_bonus", {615, 47}, QStringLiteral("Zeitbonus:")),
    };
    label(LabelId::GesamtPunkte)->setFont(pixelFont(11, true));

    b_punkte = new TSkinPanel(board, QStringLiteral("b_punkte"), QRect(619, 62, 200, 72));
    b_punkte->setFrameStyle(QFrame::Panel | QFrame::Raised);
    lb_bester = scoreLabel("lb_bester", {626, 62}, QStringLiteral("Bester:"));
    lb_datum = scoreLabel("lb_datum", {695, 62}, QStringLiteral("Datum:"));
    lb_bp = scoreLabel("lb_bp", {744, 62}, QStringLiteral("Punkte:"));

    // The delete button gets the same text for its tooltip and its accessible description.
    btn_delhighscore = textButton(board, QStringLiteral("btn_delhighscore"), QRect(797, 6, 21, 18),
                                  QStringLiteral("X"), QStringLiteral("Bestenliste löschen"));
    btn_delhighscore->setFont(pixelFont(13, true));
    btn_delhighscore->setAccessibleDescription(QStringLiteral("Bestenliste löschen"));
    // The filter reports every mouse release on the button. clicked() reports only a release over
    // the button, so both signals are kept.
    btn_delhighscore->installEventFilter(this);
    connect(btn_delhighscore, &QPushButton::clicked, this, &TScoreBox::deleteLeaderboardClicked);
    // The hover watcher here watches only the delete button. Its enter and leave events are
    // forwarded like the menu panel's.
    auto* hover = new THoverWatch(this);
    hover->watch(btn_delhighscore);
    connect(hover, &THoverWatch::entered, this, &TScoreBox::controlEntered);
    connect(hover, &THoverWatch::left, this, &TScoreBox::controlLeft);
}

// Only the x of the two panels changes, while the score labels get fixed y values of 8, 20, 32 and
// 44. For example, with left = 618, lb_punkte moves to 623, Gesamtpunkte to 713, lb_datum to 693
// and lb_bp to 747. The delete button moves to 618 + 200 − 21 − 2 = 795, y = 64.
void TScoreBox::layOut(int left) {
    TBoardLabel* lb_punkte = label(LabelId::Punkte);
    TBoardLabel* lb_zug = label(LabelId::Zug);
    b_kopf->move(left, b_kopf->y());
    b_punkte->move(left, b_punkte->y());
    lb_punkte->move(left + 5, 8);
    label(LabelId::GesamtPunkte)->move(lb_punkte->x() + 90, lb_punkte->y());
    label(LabelId::Time)->move(lb_punkte->x(), 20);
    lb_zug->move(lb_punkte->x(), 32);
    label(LabelId::Bonus)->move(lb_zug->x() - 2, 44);
    lb_bester->move(lb_punkte->x(), lb_bester->y());
    lb_datum->move(lb_bester->x() + 70, lb_datum->y());
    lb_bp->move(lb_datum->x() + 54, lb_bp->y());
    // The delete button in the top right corner of the leaderboard's frame.
    btn_delhighscore->move(b_punkte->x() + b_punkte->width() - btn_delhighscore->width() - 2,
                           b_punkte->y() + 2);
}

// This is the header frame only; the leaderboard panel below it is not included.
QRect TScoreBox::scoreFrame() const {
    return b_kopf->geometry();
}

TBoardLabel* TScoreBox::label(LabelId id) const {
    const auto i = std::size_t(id);
    // An id past the five labels yields nullptr rather than an out-of-range access.
    return i < fScoreLabels.size() ? fScoreLabels[i] : nullptr;
}

// This covers the five score labels and the three leaderboard columns; the delete button is not
// included.
void TScoreBox::setSkinColored(bool on) {
    for (TBoardLabel* l : fScoreLabels)
        TSkinManager::setSkinColored(l, on);
    for (TBoardLabel* l : {lb_bester, lb_datum, lb_bp})
        TSkinManager::setSkinColored(l, on);
}

bool TScoreBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btn_delhighscore && event->type() == QEvent::MouseButtonRelease)
        emit buttonReleased();
    // Returning false lets the button still handle the release and emit clicked.
    return false;
}

// Each column is replaced in full by its caption, so the callers build all rows into one string
// per column.
void TScoreBox::showLeaderboard(const QString& names, const QString& dates, const QString& points,
                                bool deleteVisible) {
    lb_bester->setCaption(names);
    lb_datum->setCaption(dates);
    lb_bp->setCaption(points);
    btn_delhighscore->setVisible(deleteVisible);
}

} // namespace tavo
