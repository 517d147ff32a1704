// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrollingtext.h"

#include "services/services.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace tavo {

namespace {

constexpr int kDefaultInterval = 30;
const QLatin1String kLinkPrefix("http://");

} // namespace

TScrollingText::TScrollingText(QWidget* parent) : QWidget(parent) {
    FFont = QApplication::font();
    FFont.setPointSize(8);
    // The widget promises to paint every pixel itself, so Qt does not clear it first; paintEvent
    // therefore fills or covers the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events arrive without a pressed button, so the line under the mouse is known while
    // merely hovering.
    setMouseTracking(true);
    FTimer = new QTimer(this);
    FTimer->setInterval(FInterval);
    connect(FTimer, &QTimer::timeout, this, &TScrollingText::ScrollStep);
}

void TScrollingText::setActive(bool active) {
    // The picture is prepared before the timer starts, so the first ScrollStep finds a buffer.
    FActive = active;
    if (FActive)
        PrepareBuffer();
    if (FActive)
        FTimer->start();
    else
        FTimer->stop();
}

void TScrollingText::setLines(const QStringList& lines) {
    FLines = lines;
    forgetDrawnLines();
}

void TScrollingText::setColor(const QColor& color) {
    FColor = color;
    forgetDrawnLines();
    update();
}

void TScrollingText::setTextColor(const QColor& color) {
    FTextColor = color;
    forgetDrawnLines();
}

void TScrollingText::forgetDrawnLines() {
    // Both caches are sized to the current line count, so drawnLine can index any line; every
    // entry returns to unprepared and is drawn again with the new font, colours or lines.
    fDrawn.assign(std::size_t(FLines.size()), TDrawnLine());
    fDrawnActive.assign(std::size_t(FLines.size()), TDrawnLine());
}

void TScrollingText::setInterval(int ms) {
    FInterval = ms > 0 ? ms : kDefaultInterval;
    FTimer->setInterval(FInterval);
}

void TScrollingText::setTextFont(const QFont& font) {
    FFont = font;
    forgetDrawnLines();
    if (FActive)
        ResetBuffer();
}

int TScrollingText::GetMaxTextWidth() const {
    const QFontMetrics metrics(FFont);
    int widest = 0;
    for (const QString& line : FLines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

int TScrollingText::GetTextHeight() const {
    // The height of a text line of the font, whatever the characters ("Ö,X" included).
    return QFontMetrics(FFont).height();
}

void TScrollingText::ResetBuffer() {
    PrepareBuffer();
}

void TScrollingText::PrepareBuffer() {
    const qreal dpr = devicePixelRatioF();
    FBuffer = QPixmap(size() * dpr);
    FBuffer.setDevicePixelRatio(dpr);
    // Kept at least 1 because ScrollStep and mouseMoveEvent divide by it.
    FLineHeight = std::max(QFontMetrics(FFont).height(), 1);
    forgetDrawnLines(); // size, pixel density or line height may have changed
    FNumLines = height() / FLineHeight;
    // -1 is the initial value: only the first preparation places the text below the bottom edge,
    // and later resizes keep the scroll position.
    if (FOffset == -1)
        FOffset = height(); // the text starts just below the bottom edge
    FBuffer.fill(Qt::white);
}

void TScrollingText::ScrollStep() {
    if (!FActive || FBuffer.isNull())
        return;
    const int count = int(FLines.size());
    FOffset -= FStepSize;
    FStartLine = FOffset < 0 ? -FOffset / FLineHeight : 0;
    FEndLine = FStartLine + FNumLines + 1;
    if (FEndLine > count - 1)
        FEndLine = count - 1;

    // Clears the previous step's text before the lines are copied in at their new places.
    FBuffer.fill(FColor);
    {
        QPainter painter(&FBuffer);
        const int bufferWidth = width();
        for (int i = FEndLine; i >= FStartLine; --i) {
            const QString line = TrimStr(FLines.at(i));
            if (line.isEmpty())
                continue;
            TLineKind kind = TLineKind::Plain;
            if (line.startsWith(u'#'))
                kind = TLineKind::Title;
            else if (line.startsWith(kLinkPrefix))
                kind = i == FActiveLine ? TLineKind::ActiveLink : TLineKind::Link;
            const TDrawnLine& drawn = drawnLine(i, kind);
            // Centred: a 80-pixel line in a 200-pixel widget starts at x = 60.
            const int x = (bufferWidth - drawn.width) / 2;
            const int y = i * FLineHeight + FOffset;
            painter.drawPixmap(x, y, drawn.picture);
        }
    }

    // With 20 lines of height 13, this happens once the offset passes -260, when the start line
    // reaches 20.
    if (FStartLine > count - 1)
        FOffset = height(); // the whole text has left the top edge: again from the bottom
    update();
}

void TScrollingText::DrawBuffer(QPainter& painter) {
    if (FActive)
        painter.drawPixmap(0, 0, FBuffer);
}

void TScrollingText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!FActive || FBuffer.isNull())
        painter.fillRect(rect(), FColor);
    DrawBuffer(painter);
}

void TScrollingText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (FActive)
        ResetBuffer();
}

const TScrollingText::TDrawnLine& TScrollingText::drawnLine(int index, TLineKind kind) {
    // The hovered form of a link has its own cache, so moving the mouse on and off a link
    // re-renders neither form.
    TDrawnLine& drawn = (kind == TLineKind::ActiveLink ? fDrawnActive : fDrawn)[std::size_t(index)];
    if (drawn.prepared)
        return drawn;
    const QString line = TrimStr(FLines.at(index));
    QString text = line;
    QFont font = FFont;
    QColor color = FTextColor;
    switch (kind) {
    case TLineKind::Title:
        text = line.mid(1);
        font.setBold(true);
        break;
    case TLineKind::Link:
        color = Qt::blue;
        break;
    case TLineKind::ActiveLink:
        color = Qt::red;
        font.setUnderline(true);
        break;
    case TLineKind::Plain:
        break;
    }
    const QFontMetrics metrics(font);
    drawn.width = metrics.horizontalAdvance(text);
    // Matches the buffer's pixel density so copied lines stay sharp; before the first buffer
    // exists the widget's density is used.
    const qreal dpr = FBuffer.isNull() ? devicePixelRatioF() : FBuffer.devicePixelRatio();
    // At least one pixel wide, so a line that measures 0 still yields a usable picture.
    drawn.picture = QPixmap(QSize(std::max(drawn.width, 1), FLineHeight) * dpr);
    drawn.picture.setDevicePixelRatio(dpr);
    drawn.picture.fill(FColor);
    QPainter painter(&drawn.picture);
    painter.setFont(font);
    painter.setPen(color);
    // The baseline sits at the ascent, so the tallest glyphs start at the picture's top row.
    painter.drawText(QPoint(0, metrics.ascent()), text);
    drawn.prepared = true;
    return drawn;
}

bool TScrollingText::IsLinkLine() const {
    return FActiveLine >= 1 && FActiveLine < FLines.size() &&
           FLines.at(FActiveLine).startsWith(kLinkPrefix);
}

void TScrollingText::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (FLineHeight > 0)
        FActiveLine = (int(event->position().y()) - FOffset) / FLineHeight;
    setCursor(Qt::ArrowCursor);
    if (FActiveLine >= 0 && FActiveLine < FLines.size() && IsLinkLine())
        setCursor(Qt::PointingHandCursor);
}

void TScrollingText::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (IsLinkLine())
        OpenLink(FLines.at(FActiveLine));
}

bool TScrollingText::OpenLink(const QString& address) {
    // Reports success whatever the service does with the address.
    TServices::OpenURL(address);
    return true;
}

void TScrollingText::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    // A disabled widget emits no enter or leave signals.
    if (isEnabled())
        DoMouseEnter();
}

void TScrollingText::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (isEnabled())
        DoMouseLeave();
}

void TScrollingText::DoMouseEnter() {
    emit mouseEntered();
}

void TScrollingText::DoMouseLeave() {
    emit mouseLeft();
}

} // namespace tavo
