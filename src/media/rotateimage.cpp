// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/rotateimage.h"

#include <QMouseEvent>
#include <QPainter>

namespace tavo {

TRotateImage::TRotateImage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TRotateImage::setPicture(const QPixmap& picture) {
    // The same pixmap, or a shared copy of it, has the same cache key, so setting it again causes
    // no repaint.
    if (picture.cacheKey() == fPicture.cacheKey())
        return;
    fPicture = picture;
    update();
}

void TRotateImage::setAngle(double degrees) {
    if (degrees == fAngle)
        return;
    fAngle = degrees;
    update();
}

void TRotateImage::paintEvent(QPaintEvent*) {
    if (fPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin to the centre makes the rotation turn about the middle of the widget.
    painter.translate(width() / 2.0, height() / 2.0);
    // Positive angles turn counter-clockwise on the screen, whose y runs downwards.
    painter.rotate(-fAngle);
    // This is the logical size: the pixel size divided by the device pixel ratio, so high-DPI
    // pictures are centred correctly.
    const QSizeF size = fPicture.deviceIndependentSize();
    painter.drawPixmap(QPointF(-size.width() / 2.0, -size.height() / 2.0), fPicture);
}

void TRotateImage::mousePressEvent(QMouseEvent* event) {
    // A press of any other button clears the flag, so only a left press can start a click.
    fPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TRotateImage::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left press followed by a left release inside the widget; releasing outside
    // cancels it.
    const bool click = fPressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    fPressed = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace tavo
