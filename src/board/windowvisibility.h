// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tavo {

class TCKMultimediaTimer;
class TCursorAnimator;

// Whether a window can be seen (shown and not minimised), and whether the
// pointer is over it. Timers that only animate what is on the screen (the
// insect, the blinking label, the eyes) pause while it cannot be seen; the
// animated cursors also while the pointer is elsewhere. All resume after, so
// a game nobody looks at costs no wakeups for them.
class TWindowVisibility : public QObject {
    Q_OBJECT

public:
    explicit TWindowVisibility(QWidget* window);

    bool onScreen() const { return fOnScreen; }
    bool pointerInside() const { return fPointerInside; }
    // `timer` pauses while the window cannot be seen.
    void pauseWhileHidden(TCKMultimediaTimer* timer);
    // `cursor` pauses while the window cannot be seen or the pointer is outside it.
    void pauseWhileAway(TCursorAnimator* cursor);

signals:
    void onScreenChanged(bool onScreen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();
    void applyToCursors();

    QWidget* fWindow;
    bool fOnScreen = false;
    bool fPointerInside = false;
    QList<QPointer<TCKMultimediaTimer>> fTimers;
    QList<QPointer<TCursorAnimator>> fCursors;
};

} // namespace tavo
