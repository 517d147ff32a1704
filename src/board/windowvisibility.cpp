// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowvisibility.h"

#include "multimediatimer.h"
#include "services/animatedcursor.h"

#include <QEvent>
#include <QWidget>

namespace tavo {

// The window becomes the parent, so this object is destroyed with it. The starting state is read
// here so that timers and cursors added before any event already get the right paused state.
TWindowVisibility::TWindowVisibility(QWidget* window) : QObject(window), fWindow(window) {
    fOnScreen = fWindow->isVisible() && !fWindow->isMinimized();
    fPointerInside = fWindow->underMouse();
    fWindow->installEventFilter(this);
}

void TWindowVisibility::pauseWhileHidden(TCKMultimediaTimer* timer) {
    fTimers.append(timer);
    // Applied at once, so a timer added while the window is hidden starts paused.
    timer->setPaused(!fOnScreen);
}

void TWindowVisibility::pauseWhileAway(TCursorAnimator* cursor) {
    fCursors.append(cursor);
    cursor->setPaused(!(fOnScreen && fPointerInside));
}

bool TWindowVisibility::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fWindow) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            update();
            break;
        // The window's own enter and leave: the pointer came from or went to another
        // window or the desktop (moving between its children sends none to it).
        case QEvent::Enter:
        case QEvent::Leave:
            fPointerInside = event->type() == QEvent::Enter;
            applyToCursors();
            break;
        default:
            break;
        }
    }
    // Never consumes an event: the window still gets every event watched here.
    return false;
}

void TWindowVisibility::update() {
    const bool onScreen = fWindow->isVisible() && !fWindow->isMinimized();
    // Only a real change touches the timers and emits onScreenChanged. For example, a Hide that
    // comes while the window is already minimised changes nothing.
    if (onScreen == fOnScreen)
        return;
    fOnScreen = onScreen;
    // QPointer turns an entry null when its timer is destroyed, so those entries are dropped here.
    fTimers.removeAll(nullptr);
    for (const QPointer<TCKMultimediaTimer>& timer : std::as_const(fTimers))
        timer->setPaused(!onScreen);
    applyToCursors();
    emit onScreenChanged(onScreen);
}

void TWindowVisibility::applyToCursors() {
    fCursors.removeAll(nullptr);
    for (const QPointer<TCursorAnimator>& cursor : std::as_const(fCursors))
        cursor->setPaused(!(fOnScreen && fPointerInside));
}

} // namespace tavo
