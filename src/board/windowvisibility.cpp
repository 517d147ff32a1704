// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowvisibility.h"

#include "multimediatimer.h"

#include <QEvent>
#include <QWidget>

namespace tavo {

TWindowVisibility::TWindowVisibility(QWidget* window) : QObject(window), fWindow(window) {
    fOnScreen = fWindow->isVisible() && !fWindow->isMinimized();
    fWindow->installEventFilter(this);
}

void TWindowVisibility::pauseWhileHidden(TCKMultimediaTimer* timer) {
    fTimers.append(timer);
    timer->setPaused(!fOnScreen);
}

bool TWindowVisibility::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fWindow) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            update();
            break;
        default:
            break;
        }
    }
    return false;
}

void TWindowVisibility::update() {
    const bool onScreen = fWindow->isVisible() && !fWindow->isMinimized();
    if (onScreen == fOnScreen)
        return;
    fOnScreen = onScreen;
    fTimers.removeAll(nullptr);
    for (const QPointer<TCKMultimediaTimer>& timer : std::as_const(fTimers))
        timer->setPaused(!onScreen);
    emit onScreenChanged(onScreen);
}

} // namespace tavo
