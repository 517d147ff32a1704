// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A panel filled with a colour gradient from its top edge to its bottom edge, drawn as a
// number of even bands (many steps look smooth, few look like stripes).

#include <QColor>
#include <QWidget>

namespace tavo {

class TGradientPanel : public QWidget {
    Q_OBJECT

public:
    TGradientPanel(QWidget* parent, const QColor& startColor, const QColor& endColor, int steps);

    QColor StartColor() const { return fStart; }
    QColor EndColor() const { return fEnd; }
    int Steps() const { return fSteps; }
    void setColors(const QColor& startColor, const QColor& endColor);
    // Number of bands, at least 1.
    void setSteps(int steps);

    // The colour of band `band` (0 to Steps() - 1).
    QColor bandColor(int band) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fStart;
    QColor fEnd;
    int fSteps = 1;
};

} // namespace tavo
