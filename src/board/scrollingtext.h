// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A text that scrolls upward without end, like the credits of a film. Each step moves it by
// one pixel, draws only the lines that can be visible into an off-screen picture and shows that
// picture in one piece. A line starting with "#" is a bold title; a line starting with
// "http://" is a link, red and underlined under the mouse, opened by a click (from the second
// line on).

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <vector>

class QTimer;

namespace tavo {

class TScrollingText : public QWidget {
    Q_OBJECT

public:
    explicit TScrollingText(QWidget* parent = nullptr);

    bool Active() const { return FActive; }
    // Scrolling on or off; switching it on prepares the off-screen picture.
    void setActive(bool active);
    QStringList Lines() const { return FLines; }
    void setLines(const QStringList& lines);
    QColor Color() const { return FColor; }
    void setColor(const QColor& color);
    QColor TextColor() const { return FTextColor; }
    void setTextColor(const QColor& color);
    int Interval() const { return FInterval; }
    // Milliseconds between steps; 0 or less means 30.
    void setInterval(int ms);
    // The font the text is measured and drawn in: the user-interface font at 8 points.
    QFont textFont() const { return FFont; }
    void setTextFont(const QFont& font);

    // The widest line in pixels (0 without lines).
    int GetMaxTextWidth() const;
    // The height of a line of text in pixels.
    int GetTextHeight() const;

    // One step of the scrolling; the timer runs it every Interval() ms.
    void ScrollStep();

    // The state of the scroll: where line 0 is (pixels from the top, may be negative), the
    // lines drawn in the last step, the line height, how many lines fit, the line under the
    // mouse.
    int Offset() const { return FOffset; }
    int StartLine() const { return FStartLine; }
    int EndLine() const { return FEndLine; }
    int LineHeight() const { return FLineHeight; }
    int NumLines() const { return FNumLines; }
    int ActiveLine() const { return FActiveLine; }
    const QPixmap& Buffer() const { return FBuffer; }

signals:
    void mouseEntered();
    void mouseLeft();

protected:
    // Shows the off-screen picture while active.
    virtual void DrawBuffer(QPainter& painter);
    // Prepares the off-screen picture again (size, line height).
    virtual void ResetBuffer();
    // Opens a link in the desktop's browser.
    virtual bool OpenLink(const QString& address);
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A line as it is drawn, rendered once on the background colour: laying text out and
    // drawing its glyphs costs far more than copying the finished picture every step.
    struct TDrawnLine {
        QPixmap picture;
        int width = 0;
        bool prepared = false;
    };
    enum class TLineKind { Plain, Title, Link, ActiveLink };

    void PrepareBuffer();
    bool IsLinkLine() const;
    const TDrawnLine& drawnLine(int index, TLineKind kind);
    void forgetDrawnLines();

    bool FActive = false;
    int FActiveLine = 0;
    QPixmap FBuffer;
    int FEndLine = 0;
    int FLineHeight = 0;
    QStringList FLines;
    int FNumLines = 0;
    int FOffset = -1;
    int FStartLine = 0;
    int FStepSize = 1;
    QTimer* FTimer = nullptr;
    QColor FColor{0x9A, 0x7B, 0x1F};
    QColor FTextColor{0x00, 0x00, 0x80};
    int FInterval = 30;
    QFont FFont;
    // Rendered lines by index; the red underlined form of a link is kept apart.
    std::vector<TDrawnLine> fDrawn;
    std::vector<TDrawnLine> fDrawnActive;
};

} // namespace tavo
