// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A rounded push button with a glass look: a coloured body inside an outer and an inner
// border, a shine over its upper half, and a glow from below while the mouse is over it.
// The caption may carry a "&" mnemonic.

#include <QAbstractButton>
#include <QColor>

namespace tavo {

class TGlassButton : public QAbstractButton {
    Q_OBJECT

public:
    TGlassButton(QWidget* parent, const QString& caption, const QRect& geometry);

    QColor BackColor() const { return fBack; }
    void setBackColor(const QColor& color);
    QColor ForeColor() const { return fFore; }
    void setForeColor(const QColor& color);
    QColor GlowColor() const { return fGlow; }
    void setGlowColor(const QColor& color);
    QColor ShineColor() const { return fShine; }
    void setShineColor(const QColor& color);
    QColor OuterBorderColor() const { return fOuter; }
    void setOuterBorderColor(const QColor& color);
    QColor InnerBorderColor() const { return fInner; }
    void setInnerBorderColor(const QColor& color);
    int CornerRadius() const { return fRadius; }
    void setCornerRadius(int radius);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QColor fBack{0x3A, 0x6E, 0xA5};
    QColor fFore{Qt::white};
    QColor fGlow{0x35, 0x6B, 0x8E};
    QColor fShine{Qt::white};
    QColor fOuter{0xD1, 0xE1, 0xFA};
    QColor fInner{0x3A, 0x6E, 0xA5};
    int fRadius = 10;
};

} // namespace tavo
