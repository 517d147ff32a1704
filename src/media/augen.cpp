// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/augen.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>
#include <numbers>

namespace tavo {

namespace {

const QColor kEyeOutline(0x80, 0x80, 0x80);

int signOf(double x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

// The pen's path for an ellipse that covers the pixels x1..x2-1, y1..y2-1 with a 1-pixel pen.
QRectF ellipseBounds(double x1, double y1, double x2, double y2) {
    return QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1);
}

} // namespace

TCustomAugen::TCustomAugen(QWidget* parent)
    : QWidget(parent), fCursor([] { return QCursor::pos(); }) {
    FTimer.setInterval(kTickMs);
    // Ten samples a second need no precision; a coarse timer lets the system batch wake-ups.
    FTimer.setTimerType(Qt::CoarseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TCustomAugen::TimerTick);
    resize(100, 100);
    Invalidate();
}

void TCustomAugen::setActive(bool value) {
    if (value == fActive)
        return;
    fActive = value;
    ApplyTicking();
    Invalidate();
}

void TCustomAugen::setEyeColor(const QColor& value) {
    if (value == FEyeColor)
        return;
    FEyeColor = value;
    Invalidate();
}

void TCustomAugen::setPupilColor(const QColor& value) {
    if (value == FPupilColor)
        return;
    FPupilColor = value;
    Invalidate();
}

void TCustomAugen::setCursorSource(CursorSource source) {
    fCursor = source ? std::move(source) : CursorSource([] { return QCursor::pos(); });
}

void TCustomAugen::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    setGeometry(ALeft, ATop, AWidth, std::min(AHeight, AWidth));
    // A hidden widget gets its resize event only when shown; the pupil size is needed now.
    Invalidate();
}

void TCustomAugen::Invalidate() {
    FOldMouse = QPoint(-1, -1);
    FPupil1 = QPoint(-1, -1);
    FPupil2 = QPoint(-1, -1);
    const int w = width(), h = height();
    FPupilWidth = (h > 10 && w > 10) ? (h + w) / 20 : 1;
    FPupilDist = int(FPupilWidth * 1.175);
    update();
}

int TCustomAugen::GetLeftEyeRight() const {
    return width() / 2 - 1;
}

int TCustomAugen::GetRightEyeLeft() const {
    return width() / 2 + 1;
}

int TCustomAugen::GetEyeCenterX(int eye) const {
    return eye == 0 ? width() / 4 : (width() / 2 + 1) + width() / 4;
}

double TCustomAugen::RangeA() const {
    return (width() / 2 - 1) / 2.0 - FPupilDist;
}

double TCustomAugen::RangeB() const {
    return height() / 2.0 - FPupilDist;
}

QPoint TCustomAugen::GetPupilPos(int eye) const {
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const double cx = origin.x() + GetEyeCenterX(eye);
    const double cy = origin.y() + height() / 2.0;
    const double mx = FCurMouse.x(), my = FCurMouse.y();
    const double dx = mx - cx, dy = my - cy;
    const double a = RangeA(), b = RangeB();
    double px, py;
    if (dx != 0 && dy != 0) {
        double theta = std::atan(dy / dx);
        if (dx < 0)
            theta += std::numbers::pi;
        const double c = std::cos(theta), s = std::sin(theta);
        const double m = std::hypot(b * c, a * s);
        if (m == 0) {
            // A range shrunk to a point (a tiny control): the pupil stays in the middle.
            px = cx;
            py = cy;
        } else {
            const double r = std::hypot(a * b * c / m, a * b * s / m);
            if (std::hypot(dx, dy) > r) {
                px = cx + r * c;
                py = cy + r * s;
            } else {
                px = mx;
                py = my;
            }
        }
    } else {
        px = a > std::abs(dx) ? mx : cx + signOf(dx) * a;
        py = b > std::abs(dy) ? my : cy + signOf(dy) * b;
    }
    return {int(std::trunc(px)), int(std::trunc(py))};
}

void TCustomAugen::TimerTick() {
    FCurMouse = fCursor();
    if (FCurMouse == FOldMouse) {
        // Each sample asks the display server; a resting pointer needs few of them.
        if (++fStillTicks == kStillTicksBeforeRest) {
            FTimer.setInterval(kRestTickMs);
            qApp->installEventFilter(this);
        }
        return;
    }
    Wake();
    UpdatePupils();
    // Pupils are drawn only by a tick's own paint; any other paint leaves the eyes white.
    fTickPaint = true;
    repaint();
    fTickPaint = false;
    FOldMouse = FCurMouse;
}

void TCustomAugen::UpdatePupils() {
    FPupil1 = GetPupilPos(0);
    FPupil2 = GetPupilPos(1);
}

void TCustomAugen::DrawPupils(QPainter& painter, const QPoint& first, const QPoint& second,
                              bool pupil) {
    const QColor colour = pupil ? FPupilColor : FEyeColor;
    painter.setPen(QPen(colour, 1));
    painter.setBrush(colour);
    const int r = FPupilWidth;
    for (const QPoint& screen : {first, second}) {
        const QPoint p = mapFromGlobal(screen);
        painter.drawEllipse(ellipseBounds(p.x() - r, p.y() - r, p.x() + r, p.y() + r));
    }
}

void TCustomAugen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kEyeOutline, 1));
    painter.setBrush(FEyeColor);
    const int h = height();
    painter.drawEllipse(ellipseBounds(0, 0, GetLeftEyeRight(), h));
    painter.drawEllipse(ellipseBounds(GetRightEyeLeft(), 0, width(), h));
    if (fTickPaint && FPupil1.x() != -1)
        DrawPupils(painter, FPupil1, FPupil2, true);
    // The next tick draws the pupils again, even if the pointer has not moved.
    FOldMouse = QPoint(-1, -1);
}

void TCustomAugen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (height() > width()) {
        resize(width(), width());
        return;
    }
    Invalidate();
}

void TCustomAugen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ApplyTicking();
}

void TCustomAugen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Also a minimised window, which still counts as visible.
    FTimer.stop();
}

void TCustomAugen::Wake() {
    if (!isResting()) {
        fStillTicks = 0;
        return;
    }
    fStillTicks = 0;
    qApp->removeEventFilter(this);
    FTimer.setInterval(kTickMs);
}

bool TCustomAugen::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverMove:
        if (isResting()) {
            Wake();
            if (FTimer.isActive())
                FTimer.start(); // the next sample a full tick from now, not a rest from then
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TCustomAugen::ApplyTicking() {
    // Nobody sees the eyes while they are hidden: no reason to wake up for them.
    if (fActive && isVisible())
        FTimer.start();
    else
        FTimer.stop();
}

} // namespace tavo
