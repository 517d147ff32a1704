// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Placing and moving the program's side windows, which have no title bar.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace tavo {

// Places `window` over the middle of `mainWindow` while that is visible, else of the screen.
void CentreWindow(QWidget* window, QWidget* mainWindow);

// Lets the player move a window by dragging some of its parts. Where the window system offers
// its own move (dragging by the caption) that is used; elsewhere the window follows the mouse
// until the button is released.
class TWindowMover : public QObject {
    Q_OBJECT

public:
    // Moves `window` when one of `buttons` is pressed on a handle. While a move with one of
    // `cursorButtons` runs, the four-way arrow is shown.
    TWindowMover(QWidget* window, Qt::MouseButtons buttons, Qt::MouseButtons cursorButtons);
    ~TWindowMover() override;

    // A widget that moves the window when pressed (the window itself may be one).
    void addHandle(QWidget* handle);
    // True while the window follows the mouse (never during the window system's own move).
    bool moving() const { return fButton != Qt::NoButton; }

signals:
    // A move was started on a handle (the window system's or our own).
    void moveStarted(Qt::MouseButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    QPointer<QWidget> fWindow;
    Qt::MouseButtons fButtons;
    Qt::MouseButtons fCursorButtons;
    Qt::MouseButton fButton = Qt::NoButton;
    QPoint fGrabOffset;
    bool fCursorSet = false;
};

} // namespace tavo
