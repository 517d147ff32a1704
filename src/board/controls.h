// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "boardwidgets.h"

#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>

class QPushButton;

namespace tavo {

// What the window's parts share to build their controls.

// Registers the pictures and cursors compiled into the board layer (once).
void initBoardResources();

// The window's font at a pixel size. Where Tahoma is missing, a condensed face
// keeps the score texts inside their boxes.
QFont pixelFont(int pixels, bool bold = false);

// A picture of the program's artwork by its name (":/art/<name>.svg").
TArtPicture artPicture(const QString& name);

// A push button of the window: a caption, a hint, the hand cursor, no focus.
QPushButton* textButton(QWidget* parent, const QString& name, const QRect& geometry,
                        const QString& caption, const QString& hint);

// Reports the mouse entering and leaving the controls it watches: the hover
// that most buttons and pictures of the window share.
class THoverWatch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void watch(QWidget* control);

signals:
    void entered(QWidget* control);
    void left(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tavo
