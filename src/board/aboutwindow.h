// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The about and help window: a borderless, semi-transparent window whose face is a text
// scrolling upward (program and system information, then the description of the game), with a
// bottom panel to drag it by and a close button.

#include <QDialog>
#include <QString>

#include <memory>

class QAction;
class QMenu;

namespace tavo {

class TGlassButton;
class TGradientPanel;
class TScrollingText;
class TWindowMover;

class TForm_Ueber : public QDialog {
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 480;
    static constexpr int kDesignHeight = 308;
    static constexpr int kBorderWidth = 2;
    static constexpr int kBottomHeight = 40;
    static constexpr int kAlpha = 220;
    // The one colour drawn transparent.
    static const QColor kTransparentColor;

    // Runs the window's creation; `mainWindow` gives its size and the place it is centred on.
    explicit TForm_Ueber(QWidget* mainWindow = nullptr);
    ~TForm_Ueber() override;

    // Shows `text` scrolling in a new modal window and returns when it is closed. An empty
    // text opens nothing.
    static void Start(const QString& text, QWidget* mainWindow = nullptr);
    // The window Start shows, sized for `text` but not shown; null for an empty text.
    static std::unique_ptr<TForm_Ueber> Prepare(const QString& text, QWidget* mainWindow = nullptr);

    TScrollingText* ScrollingText = nullptr;
    TGradientPanel* PanBottom = nullptr;
    TGlassButton* btn_ende = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* Schliessen1 = nullptr;

    void btn_endeClick();
    // Makes every pixel of kTransparentColor see-through (outside the scrolling text, whose
    // colours never produce it).
    void applyTransparentColor();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormMouseMove(QObject* sender);

    QWidget* fMainWindow = nullptr;
    TWindowMover* fMover = nullptr;
    bool fActivated = false;
};

// The help text: the program and system information, then the description of the game; one
// line after another, each ending with "\r\n".
QString HelpText();

// The help command (F1 and the "?" button): the help text in the about window, modal, centred
// on `mainWindow`.
void ShowHelpWindow(QWidget* mainWindow);

} // namespace tavo
