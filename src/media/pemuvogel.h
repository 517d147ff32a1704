// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/augen.h"
#include "media/balloon.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

namespace tavo {

// The bird in the header: an animated picture with eyes that follow the mouse, and the
// balloon in which it says every hint. It flutters while it speaks; between flutters its
// picture rests on the first frame, so an idle bird costs nothing.
class TPemuVogel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Sound READ Sound WRITE setSound)
    Q_PROPERTY(QString Hint READ Hint WRITE setHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE setShowHint)

public:
    static constexpr int kWidth = 57;
    static constexpr int kHeight = 80;
    static constexpr int kFrameCount = 4;
    // How long each frame of the picture shows.
    static constexpr std::array<int, kFrameCount> kFrameMs = {50, 100, 100, 100};
    // The balloon's stay, its slide-in and the flutter's beat.
    static constexpr int kBalloonMs = 1500;
    static constexpr uint kBalloonAnimationMs = 60;
    static constexpr int kFlutterMs = 100;
    static constexpr char kGreetingText[] =
        "Hallo,\r\nklick mich,\r\num auf meine\r\nInternetseite zu kommen!";

    // Plays the greeting clip synchronously; set by whoever owns the sound device.
    using GreetingPlayer = std::function<void()>;

    explicit TPemuVogel(QWidget* parent = nullptr);
    ~TPemuVogel() override;

    bool Sound() const { return f_sound; }
    void setSound(bool on) { f_sound = on; }
    QString Hint() const { return f_hint; }
    void setHint(const QString& hint) { f_hint = hint; }
    bool ShowHint() const { return f_ShowHint; }
    void setShowHint(bool on) { f_ShowHint = on; }
    QColor HintTextColor() const { return f_HintTextColor; }
    QColor HintBackColor() const { return f_HintBackColor; }
    QColor HintBorderColor() const { return f_HintBorderColor; }

    // Shows `aText` in the balloon beside the bird (a blank text shows none) and flutters.
    // `aAnders` moves the balloon's anchor one pixel right and down.
    void SayHint(const QString& aText, bool aAnders = false);
    // A flutter without a balloon (after a change of the skin).
    void Update();
    // Waits |n| ms with events flowing; events are dispatched at least once, also for 0.
    static void WaitMs(int n);

    // The greeting clip's player; without one the greeting is silent.
    void setGreetingPlayer(GreetingPlayer player) { fGreeting = std::move(player); }
    // Where a click on the bird leads; empty: the click does nothing.
    void setAddress(const QString& address) { fAddress = address; }
    QString address() const { return fAddress; }

    void BirdClick();
    void BirdMouseEnter();

    TBalloonControl* balloonControl() const { return f_PemuHint; }
    TAugen* eyes() const { return fg_augen; }
    // The frame shown now, and whether the picture is animating.
    int frame() const { return fFrame; }
    bool isAnimating() const { return fFrameTimer.isActive(); }
    int flutterCount() const { return fFlutters; }

signals:
    void OnMouseEnter();
    void OnMouseLeave();
    // The bird was clicked (whether or not an address was opened).
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool hasWindow() const;
    // The picture from its first frame again.
    void restartAnimation();
    void nextFrame();
    void hideBalloon();

    TAugen* fg_augen = nullptr;
    TBalloonControl* f_PemuHint = nullptr;
    QTimer fFrameTimer;
    int fFrame = 0;
    int fFlutterDepth = 0;
    int fFlutters = 0;
    bool f_sound = true;
    QString f_hint;
    bool f_ShowHint = true;
    QColor f_HintTextColor{0xFF, 0xFF, 0xFF};
    QColor f_HintBackColor{58, 110, 165};
    QColor f_HintBorderColor{0xFF, 0xFF, 0xFF};
    GreetingPlayer fGreeting;
    QString fAddress;
    bool fPressed = false;
};

// The bird alone on the desktop while the program starts: a frameless window as big as the
// bird, centred on the screen, transparent around the bird. Never takes the focus.
class TFRM_PemuVogel : public QWidget {
    Q_OBJECT

public:
    explicit TFRM_PemuVogel(QWidget* parent = nullptr);

    void SayHint(const QString& aText, bool aAnders = false);
    TPemuVogel* bird() const { return f_pemuvogel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TPemuVogel* f_pemuvogel;
};

} // namespace tavo
