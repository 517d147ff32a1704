// SPDX-License-Identifier: GPL-3.0-or-later
#include "boardwidgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QVariant>

namespace tavo {

// ---- TArtPicture --------------------------------------------------------------------------

TArtPicture::TArtPicture(const QString& resourcePath)
    : fPicture(PictureCache::shared().resource(resourcePath)) {}

// The render comes from the shared picture cache for exactly this logical size and ratio. A
// resized widget therefore asks for, and gets, a differently sized pixmap. The paint handlers draw
// nothing when the result is null.
QPixmap TArtPicture::pixmap(QSize logical, qreal dpr) const {
    return PictureCache::shared().pixmap(fPicture, logical, dpr);
}

// ---- hints --------------------------------------------------------------------------------

void setWidgetHint(QWidget* widget, const QString& hint, const QString& fallbackName) {
    // Widgets with a Hint property of their own keep it themselves.
    if (widget->metaObject()->indexOfProperty("Hint") < 0)
        widget->setProperty("Hint", hint);
    // A kAccessibleFallback property set on the widget wins over the name passed in. A caller can
    // rename a widget for screen readers once, and every later empty hint restores that name.
    QString fallback = fallbackName;
    if (const QVariant own = widget->property(kAccessibleFallback); own.isValid())
        fallback = own.toString();
    // An empty hint falls back to that name. For example, a TPicture named "bild_go" with no hint
    // and no fallback property is announced as "bild_go".
    QString name = hint.isEmpty() ? fallback : hint;
    // Line breaks are normalised the same way TBoardLabel::setCaption does it, so names and
    // captions compare alike.
    name.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Compared first so that re-applying the same hint raises no new accessible-name change.
    if (widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

namespace {
// Left button released over the widget it was pressed on: a click.
bool isClick(QWidget* w, QMouseEvent* event, bool pressed) {
    // `pressed` records that the left button went down on this widget. A release after dragging
    // off the widget's rectangle is no click, since the position is in the widget's own
    // coordinates.
    return pressed && event->button() == Qt::LeftButton &&
           w->rect().contains(event->position().toPoint());
}
} // namespace

// ---- TPicture -----------------------------------------------------------------------------

TPicture::TPicture(QWidget* parent, const QString& name, const QRect& geometry) : QWidget(parent) {
    setObjectName(name);
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
    // TPicture declares its own Hint property, so this call only sets the accessible name, here
    // the object name, until setHint gives a real hint.
    setWidgetHint(this, QString(), name);
}

void TPicture::setPicture(const TArtPicture& picture) {
    fPicture = picture;
    update();
}

void TPicture::setHint(const QString& hint) {
    fHint = hint;
    // fHint must be stored first. setWidgetHint leaves a declared Hint property alone and only
    // updates the accessible name.
    setWidgetHint(this, hint, objectName());
}

void TPicture::paintEvent(QPaintEvent*) {
    // The picture is stretched to the widget's current size. Nothing else is painted, so the
    // panel's skin shows around and through it.
    const QPixmap pm = fPicture.pixmap(size(), devicePixelRatioF());
    if (pm.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), pm);
}

void TPicture::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms a click. A press of any other button clears a pending one. Accepting
    // the event keeps it from reaching the parent panel.
    fPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TPicture::mouseReleaseEvent(QMouseEvent* event) {
    // The click is decided before the flag is reset, and the signal comes last, so a handler finds
    // the widget in its idle state.
    const bool click = isClick(this, event, fPressed);
    fPressed = false;
    event->accept();
    if (click)
        emit clicked();
}

// ---- TImageButton -------------------------------------------------------------------------

TImageButton::TImageButton(QWidget* parent, const QString& name, const QRect& geometry)
    : QAbstractButton(parent) {
    setObjectName(name);
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
    // TImageButton also declares Hint, so only the accessible name is set here.
    setWidgetHint(this, QString(), name);
}

void TImageButton::setPictures(const TArtPicture& normal, const TArtPicture& disabled) {
    fNormal = normal;
    fDisabled = disabled;
    update();
}

void TImageButton::setHint(const QString& hint) {
    fHint = hint;
    setWidgetHint(this, hint, objectName());
}

void TImageButton::paintEvent(QPaintEvent*) {
    // The disabled picture is used only when one was given. Without it, a disabled button draws
    // its normal picture.
    const TArtPicture& picture = !isEnabled() && !fDisabled.isNull() ? fDisabled : fNormal;
    const QPixmap pm = picture.pixmap(size(), devicePixelRatioF());
    if (pm.isNull())
        return;
    QPainter painter(this);
    // Pressed: the picture sinks by a pixel.
    painter.drawPixmap(isDown() ? QPoint(1, 1) : QPoint(0, 0), pm);
}

// ---- TBoardLabel --------------------------------------------------------------------------

TBoardLabel::TBoardLabel(QWidget* parent, const QString& name, const QPoint& place,
                         const QString& caption)
    : QLabel(parent) {
    setObjectName(name);
    // Plain text, so a caption containing "<" is never read as rich text.
    setTextFormat(Qt::PlainText);
    move(place);
    setCaption(caption);
}

void TBoardLabel::setCaption(const QString& caption) {
    QString lines = caption;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // The early return needs the text to be non-empty. A first call with an empty caption still
    // runs showCaption and sizes the label.
    if (lines == fCaption && !text().isEmpty())
        return;
    fCaption = lines;
    showCaption();
}

void TBoardLabel::setMaxTextWidth(int pixels) {
    fMaxTextWidth = pixels;
    showCaption();
}

void TBoardLabel::showCaption() {
    QString shown = fCaption;
    if (fMaxTextWidth > 0) {
        // Polishing first makes fontMetrics reflect the font the style or skin gives the label.
        ensurePolished();
        QStringList lines = fCaption.split(QLatin1Char('\n'));
        // Each line is elided on its own, so a two-line caption keeps its break.
        for (QString& line : lines)
            line = fontMetrics().elidedText(line, Qt::ElideRight, fMaxTextWidth);
        shown = lines.join(QLatin1Char('\n'));
        // The full caption becomes the accessible name only when something was cut. Otherwise the
        // name is cleared and the visible text is read.
        setAccessibleName(shown == fCaption ? QString() : fCaption);
    }
    if (shown != text())
        setText(shown);
    fit();
}

void TBoardLabel::changeEvent(QEvent* event) {
    // The base class runs first, so the new font is already in place when the caption is measured
    // again.
    QLabel::changeEvent(event);
    // A skin may give the label another font: measure the caption again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        showCaption();
}

void TBoardLabel::setCentredIn(const QRect& rect) {
    fCentre = rect;
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    fit();
}

void TBoardLabel::fit() {
    // The label grows and shrinks with its caption, like an auto-sized label.
    ensurePolished();
    QSize size = sizeHint();
    if (fCentre.isValid()) {
        // The label is never smaller than the rectangle, and a wider caption grows equally on both
        // sides. Example: rect left 100, width 80 gives centre x 139. A caption 120 wide gets left
        // 139-60+1 = 80. A caption 80 wide gets left 100, exactly the rect's left edge.
        size.setWidth(std::max(size.width(), fCentre.width()));
        size.setHeight(std::max(size.height(), fCentre.height()));
        setGeometry(fCentre.center().x() - size.width() / 2 + 1, fCentre.top(), size.width(),
                    size.height());
    } else {
        // Without a centre rectangle, the label keeps its top-left corner and only resizes.
        resize(size);
    }
}

void TBoardLabel::mousePressEvent(QMouseEvent* event) {
    fPressed = event->button() == Qt::LeftButton;
    // Passed on so QLabel's own mouse handling still runs.
    QLabel::mousePressEvent(event);
}

void TBoardLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = isClick(this, event, fPressed);
    fPressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

// ---- TSkinPanel ---------------------------------------------------------------------------

TSkinPanel::TSkinPanel(QWidget* parent, const QString& name, const QRect& geometry)
    : QFrame(parent) {
    setObjectName(name);
    setGeometry(geometry);
    // Lets the skin's style sheet paint the frame's background.
    setAttribute(Qt::WA_StyledBackground);
}

} // namespace tavo
