// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/gradientpanel.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace tavo {

TGradientPanel::TGradientPanel(QWidget* parent, const QColor& startColor, const QColor& endColor,
                               int steps)
    : QWidget(parent), fStart(startColor), fEnd(endColor), fSteps(std::max(steps, 1)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGradientPanel::setColors(const QColor& startColor, const QColor& endColor) {
    fStart = startColor;
    fEnd = endColor;
    update();
}

void TGradientPanel::setSteps(int steps) {
    fSteps = std::max(steps, 1);
    update();
}

QColor TGradientPanel::bandColor(int band) const {
    if (fSteps <= 1)
        return fStart;
    const auto mix = [band, last = fSteps - 1](int from, int to) {
        return from + (to - from) * std::clamp(band, 0, last) / last;
    };
    return QColor(mix(fStart.red(), fEnd.red()), mix(fStart.green(), fEnd.green()),
                  mix(fStart.blue(), fEnd.blue()));
}

void TGradientPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const int h = std::max(height(), 1);
    const QRect dirty = event->rect();
    // One row at a time: each row takes the colour of the band it falls into.
    int y = dirty.top();
    while (y <= dirty.bottom()) {
        const int band = int(qint64(y) * fSteps / h);
        // Rows up to where the next band starts share this band's colour.
        int next = int((qint64(band + 1) * h + fSteps - 1) / fSteps);
        next = std::clamp(next, y + 1, dirty.bottom() + 1);
        painter.fillRect(QRect(dirty.left(), y, dirty.width(), next - y), bandColor(band));
        y = next;
    }
}

} // namespace tavo
