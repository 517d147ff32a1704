// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/picturecache.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tavo {

// A picture from the program's resources, drawn crisply at any pixel density.
// SVG pictures are rendered for the device pixel ratio they are painted at. The
// file is read when the picture is first drawn, once for all pictures of the same
// path, and its renders are shared through the program's picture cache.
class TArtPicture {
public:
    TArtPicture() = default;
    explicit TArtPicture(const QString& resourcePath);

    bool isNull() const { return fPicture.isNull(); }
    QString path() const { return fPicture.path(); }
    // The picture stretched to `logical` pixels at ratio `dpr` (cached).
    QPixmap pixmap(QSize logical, qreal dpr) const;

private:
    Picture fPicture;
};

// Gives a widget a hint ("Hint" property, read by TAppHint) and makes that
// hint its accessible name, so that a screen reader finds a picture by what
// it is for. A widget whose hint is empty keeps `fallbackName`.
void setWidgetHint(QWidget* widget, const QString& hint, const QString& fallbackName = QString());
// The dynamic property that names a widget for a screen reader while its hint is empty.
inline constexpr char kAccessibleFallback[] = "accessibleFallback";

// A picture on a panel: the slot frames, target piles, the reshuffle pictures,
// the undo arrow, the bird and the insect. Paints nothing but its picture, so
// the panel's skin shows around it; reports a left click.
class TPicture : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)

public:
    explicit TPicture(QWidget* parent, const QString& name, const QRect& geometry);

    void setPicture(const TArtPicture& picture);
    const TArtPicture& picture() const { return fPicture; }
    QString Hint() const { return fHint; }
    void setHint(const QString& hint);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TArtPicture fPicture;
    QString fHint;
    bool fPressed = false;
};

// A small picture button of the header, drawn from the header's image list:
// one picture while enabled, another while disabled. Takes no focus.
class TImageButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)

public:
    TImageButton(QWidget* parent, const QString& name, const QRect& geometry);

    void setPictures(const TArtPicture& normal, const TArtPicture& disabled = TArtPicture());
    QString Hint() const { return fHint; }
    void setHint(const QString& hint);
    // The switch marker: 1 on, 0 off (the internet button keeps its state here too).
    int Tag = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TArtPicture fNormal;
    TArtPicture fDisabled;
    QString fHint;
};

// A label of the board: text only, transparent; optionally clickable.
class TBoardLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)

public:
    TBoardLabel(QWidget* parent, const QString& name, const QPoint& place, const QString& caption);

    // Sets the caption ("\r\n" breaks the line) and sizes the label to it.
    void setCaption(const QString& caption);
    QString Hint() const { return fHint; }
    void setHint(const QString& hint) { fHint = hint; }
    // Keeps the centre of this rectangle when the caption changes its width.
    void setCentredIn(const QRect& rect);
    // Lines wider than this are shortened with "…" (the full caption stays the accessible name).
    void setMaxTextWidth(int pixels);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showCaption();
    void fit();

    QString fCaption;
    QString fHint;
    QRect fCentre;
    int fMaxTextWidth = 0;
    bool fPressed = false;
};

// A panel or raised bevel of the window that the skin paints.
class TSkinPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)

public:
    TSkinPanel(QWidget* parent, const QString& name, const QRect& geometry);

    QString Hint() const { return fHint; }
    void setHint(const QString& hint) { fHint = hint; }

private:
    QString fHint;
};

} // namespace tavo
