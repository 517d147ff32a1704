// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/glassbutton.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStyle>

#include <algorithm>

namespace tavo {

namespace {

// The colour is taken by value, so the caller's colour keeps its alpha.
QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(alpha);
    return color;
}

// The radius is clamped to half the shorter side so the corner arcs never overlap. For example, a
// 20×12 rectangle asked for radius 10 gets radius 6.
QPainterPath rounded(const QRectF& rect, qreal radius) {
    QPainterPath path;
    const qreal r = std::min({radius, rect.width() / 2, rect.height() / 2});
    path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace

TGlassButton::TGlassButton(QWidget* parent, const QString& caption, const QRect& geometry)
    : QAbstractButton(parent) {
    setText(caption);
    setGeometry(geometry);
    // Without WA_Hover the widget receives no HoverEnter or HoverLeave events, so event() would
    // never repaint for the glow.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void TGlassButton::setBackColor(const QColor& color) {
    fBack = color;
    update();
}

void TGlassButton::setForeColor(const QColor& color) {
    fFore = color;
    update();
}

void TGlassButton::setGlowColor(const QColor& color) {
    fGlow = color;
    update();
}

// Unlike the other colour setters, this one skips the repaint when the colour is unchanged.
void TGlassButton::setShineColor(const QColor& color) {
    if (fShine == color)
        return;
    fShine = color;
    update();
}

void TGlassButton::setOuterBorderColor(const QColor& color) {
    fOuter = color;
    update();
}

void TGlassButton::setInnerBorderColor(const QColor& color) {
    fInner = color;
    update();
}

// A negative radius is stored as 0, which gives square corners.
void TGlassButton::setCornerRadius(int radius) {
    fRadius = std::max(radius, 0);
    update();
}

// Measuring with TextShowMnemonic leaves the "&" out of the width. A 60×16 caption gives 84×26,
// and a 60×13 caption gives 84×25 because of the minimum height.
QSize TGlassButton::sizeHint() const {
    const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
    return QSize(caption.width() + 24, std::max(caption.height() + 10, 25));
}

bool TGlassButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        update(); // the glow follows the mouse
        break;
    default:
        break;
    }
    // The event still goes to the base class, so clicks, focus and the hover state keep working.
    return QAbstractButton::event(event);
}

void TGlassButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel antialiased border lines on pixel centres, so they
    // stay sharp instead of being smeared over two pixels.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    const qreal radius = fRadius;
    const bool down = isDown();
    // A disabled button never glows, even with the mouse over it.
    const bool hover = underMouse() && isEnabled();

    // Body.
    const QPainterPath body = rounded(inner, radius - 1);
    p.fillPath(body, down ? fBack.darker(125) : fBack);

    // Glow rising from the bottom edge while the mouse is over the button.
    if (hover || down) {
        // The glow is centred on the middle of the bottom edge, with a radius of 60% of the width.
        // A pressed button uses a weaker lightening, 110 instead of 160.
        QRadialGradient glow(inner.center().x(), inner.bottom(), inner.width() * 0.6);
        glow.setColorAt(0, withAlpha(fGlow.lighter(down ? 110 : 160), 230));
        glow.setColorAt(1, withAlpha(fGlow, 0));
        p.fillPath(body, glow);
    }

    // Shine over the upper half.
    if (!down) {
        // The shine is left out while the button is pressed. It covers the top half, inset by one
        // pixel at the top and sides, with a corner radius 2 smaller than the outer one.
        QRectF upper = inner.adjusted(1, 1, -1, 0);
        upper.setHeight(inner.height() / 2);
        QLinearGradient shine(upper.topLeft(), upper.bottomLeft());
        shine.setColorAt(0, withAlpha(fShine, 160));
        shine.setColorAt(1, withAlpha(fShine, 40));
        p.fillPath(rounded(upper, radius - 2), shine);
    }

    // Borders.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(fInner, 1));
    p.drawPath(body);
    // A disabled button gets a darker outer border, and its caption is drawn at half alpha.
    p.setPen(QPen(isEnabled() ? fOuter : fOuter.darker(140), 1));
    p.drawPath(rounded(outer, radius));

    // Caption.
    const QColor fore = isEnabled() ? fFore : withAlpha(fFore, 128);
    p.setPen(fore);
    p.setFont(font());
    // While pressed, the caption moves 1 pixel right and 1 pixel down.
    const QRect textRect = rect().translated(down ? 1 : 0, down ? 1 : 0);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

} // namespace tavo
