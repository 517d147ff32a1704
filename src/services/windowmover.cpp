// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/windowmover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace tavo {

// Centres over the main window's frame while it is visible, otherwise over its screen or the
// primary screen. Example: a 400x300 widget on a 1920x1080 screen at 0,0 moves to (759,389),
// because QRect::center is (959,539). The widget's size is used, not its frame.
void CentreWindow(QWidget* window, QWidget* mainWindow) {
    QRect area;
    if (mainWindow && mainWindow->isVisible()) {
        area = mainWindow->window()->frameGeometry();
    } else {
        QScreen* screen = mainWindow && mainWindow->screen() ? mainWindow->screen()
                                                             : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->geometry();
    }
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

// The window is the parent, so the mover is deleted together with it.
TWindowMover::TWindowMover(QWidget* window, Qt::MouseButtons buttons,
                           Qt::MouseButtons cursorButtons)
    : QObject(window), fWindow(window), fButtons(buttons), fCursorButtons(cursorButtons) {}

// Restores an override cursor left by a drag that was still running.
TWindowMover::~TWindowMover() {
    finish();
}

void TWindowMover::addHandle(QWidget* handle) {
    handle->installEventFilter(this);
}

bool TWindowMover::eventFilter(QObject* watched, QEvent* event) {
    if (!fWindow)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Qt::WindowStates state = fWindow->windowState();
        // Starts only for a configured button, when no drag is already running and the window is
        // in a normal state.
        if (!(fButtons & mouse->button()) || fButton != Qt::NoButton ||
            (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            return false;
        emit moveStarted(mouse->button());
        QWindow* handle = fWindow->windowHandle();
        // The system move is preferred. If it is refused, the widget follows the mouse by hand
        // below.
        if (handle && handle->startSystemMove())
            return true;
        fButton = mouse->button();
        // Example: a press at (500,400) with the window at (300,200) stores (200,200). A move to
        // (550,420) then puts the window at (350,220).
        fGrabOffset = mouse->globalPosition().toPoint() - fWindow->pos();
        if (fCursorButtons & fButton) {
            QApplication::setOverrideCursor(Qt::SizeAllCursor);
            fCursorSet = true;
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (fButton == Qt::NoButton)
            return false;
        // A move without the dragging button held means it was released outside the handle, so the
        // drag ends.
        if (!(mouse->buttons() & fButton)) {
            finish(); // the release went elsewhere
            return false;
        }
        fWindow->move(mouse->globalPosition().toPoint() - fGrabOffset);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (fButton == Qt::NoButton || mouse->button() != fButton)
            return false;
        finish();
        return true;
    }
    // A Hide arrives here only if the window itself was added as a handle.
    case QEvent::Hide:
        if (watched == fWindow)
            finish();
        return false;
    default:
        return false;
    }
}

void TWindowMover::finish() {
    fButton = Qt::NoButton;
    if (fCursorSet) {
        QApplication::restoreOverrideCursor();
        fCursorSet = false;
    }
}

} // namespace tavo
