// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tavo {

// A picture drawn centred and turned counter-clockwise by its angle (0: as stored), on a
// transparent ground. Changing the angle or the picture repaints only this widget.
class TRotateImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)

public:
    explicit TRotateImage(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return fPicture; }
    double angle() const { return fAngle; }
    void setAngle(double degrees);
    QString Hint() const { return fHint; }
    void setHint(const QString& hint) { fHint = hint; }
    // The marker (tag) its owner keeps on it.
    int Tag = 0;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap fPicture;
    QString fHint;
    double fAngle = 0;
    bool fPressed = false;
};

} // namespace tavo
