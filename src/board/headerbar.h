// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "boardwidgets.h"

#include <array>

class QPushButton;

namespace tavo {

class TPemuVogel;

// The header above the board (p_top): the title, the help and menu buttons,
// the switches for sound, voice, the bird's hints, insects and the internet
// update, and the place where the bird sits. Owns these controls, lays them out
// and reports what the player does with them; keeps each switch's marker
// (1 on, 0 off) and the image list the switches are drawn from.
class THeaderBar : public TSkinPanel {
    Q_OBJECT

public:
    enum class Switch { Sound, Voice, Hint, Insects, Internet };
    static constexpr int kSwitchCount = 5;
    // The image list's pictures, in their fixed order.
    enum Image {
        SoundOn,
        SoundOff,
        BirdCircle,
        Fly,
        Internet,
        InternetGo,
        Undo,
        VoiceOn,
        VoiceOff,
        NoInternet,
        kImageCount
    };

    explicit THeaderBar(QWidget* window);

    // Lines the help button and the switches up with the score frame (right to
    // left from its right edge, the internet button at its left edge) and puts
    // the menu button on the header's bottom edge, ending at `menuRight`.
    void layOut(const QRect& scoreFrame, int menuRight);
    void setTitle(const QString& caption);
    // The title stands beside the menu button while the bird's switch is on,
    // else where the bird sits; it stops short of the switches.
    void placeTitle();

    TImageButton* switchButton(Switch s) const { return fSwitches[std::size_t(s)]; }
    int marker(Switch s) const { return switchButton(s)->Tag; }
    void setMarker(Switch s, int tag) { switchButton(s)->Tag = tag; }
    // Marker, picture and hint of the sound and the voice switch.
    void setSoundSwitch(bool on);
    void setVoiceSwitch(bool on);
    // The internet button after the quiet update check: a newer version (named by
    // `newVersion`) gives picture 4 and marker 4, none picture 5 and marker 5.
    void showUpdateCheck(bool newer, const QString& newVersion);
    // The internet button on a tick of the header timer. Connected: picture 4 and marker 1 or,
    // while a newer version `newVersion` is known, pictures 4 and 5 by turns (`tick` odd shows
    // 5) and marker 4. Not connected: picture 9 and marker 0.
    void showInternetState(bool connected, const QString& newVersion, int tick);
    Image internetPicture() const { return fInternetPicture; }

    QPushButton* menuButton() const { return btn_menue; }
    TBoardLabel* title() const { return lb_kopf; }
    TPemuVogel* bird() const { return PemuVogel; }
    const TArtPicture& image(Image i) const { return i_list[std::size_t(i)]; }

signals:
    void helpClicked();
    void menuClicked();
    void soundClicked();
    void voiceClicked();
    void hintClicked();
    void insectsClicked();
    void internetClicked();
    // The mouse button went up on a switch: it keeps no keyboard focus.
    void switchReleased();
    void controlEntered(QWidget* control);
    void controlLeft(QWidget* control);
    // The mouse moved over the menu button; over the free header panel.
    void menuButtonMouseMove();
    void panelMouseMove();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setInternetButton(Image picture, int marker, const QString& hint);
    // Marker, picture (the disabled one is always the "off" picture) and hint of a switch.
    void setSwitch(Switch s, bool on, Image onPicture, Image offPicture, const QString& onHint,
                   const QString& offHint);

    TPemuVogel* PemuVogel = nullptr;
    TBoardLabel* lb_kopf = nullptr;
    QPushButton* btn_help = nullptr;
    QPushButton* btn_menue = nullptr;
    std::array<TImageButton*, kSwitchCount> fSwitches{};
    std::array<TArtPicture, kImageCount> i_list;
    Image fInternetPicture = NoInternet;
};

} // namespace tavo
