// SPDX-License-Identifier: GPL-3.0-or-later
#include "headerbar.h"

#include "controls.h"

#include "media/pemuvogel.h"

#include <QMouseEvent>
#include <QPushButton>

namespace tavo {

namespace {

// The index of each name is the Image value it belongs to, and the constructor loads them by that
// index. For example, Fly is 3, so it loads "fliege_1_25x25". Keep this list in the enum's order
// and of length kImageCount.
const char* const kImageNames[THeaderBar::kImageCount] = {
    "btn_sound",      "sound_off",          "Pemu_Vogel_Kreis_MAC_64x64",
    "fliege_1_25x25", "btn_internet_64x64", "btn_internet_Go_64x64",
    "btn_undo",       "btn_voice",          "btn_voice_off",
    "btn_noInternet",
};

} // namespace

THeaderBar::THeaderBar(QWidget* window)
    : TSkinPanel(window, QStringLiteral("p_top"), QRect(0, 0, 834, 100)) {
    // Tracking delivers mouse moves with no button held, which mouseMoveEvent needs to emit
    // panelMouseMove.
    setMouseTracking(true);
    // The watcher is a child of the header, so Qt deletes it with the header. Its signals are
    // passed on unchanged as controlEntered and controlLeft.
    auto* hover = new THoverWatch(this);
    connect(hover, &THoverWatch::entered, this, &THeaderBar::controlEntered);
    connect(hover, &THoverWatch::left, this, &THeaderBar::controlLeft);

    PemuVogel = new TPemuVogel(this);
    PemuVogel->move(24, 14);

    lb_kopf =
        new TBoardLabel(this, QStringLiteral("lb_kopf"), QPoint(96, 15), QStringLiteral("Version"));
    lb_kopf->setFont(pixelFont(16, true));

    btn_help = textButton(this, QStringLiteral("btn_help"), QRect(775, 15, 25, 25),
                          QStringLiteral("?"), QStringLiteral("Hilfestellung"));
    btn_help->setFont(pixelFont(19, true));
    btn_help->setAccessibleDescription(QStringLiteral("Hilfestellung"));
    connect(btn_help, &QPushButton::clicked, this, &THeaderBar::helpClicked);
    hover->watch(btn_help);

    btn_menue = textButton(this, QStringLiteral("btn_menue"), QRect(96, 69, 100, 25),
                           QStringLiteral("Menü"), QStringLiteral("Menü"));
    btn_menue->setFont(pixelFont(11, true));
    // Together with the filter below, each mouse move over the menu button reaches eventFilter,
    // which emits menuButtonMouseMove.
    btn_menue->setMouseTracking(true);
    btn_menue->installEventFilter(this);
    connect(btn_menue, &QPushButton::clicked, this, &THeaderBar::menuClicked);
    hover->watch(btn_menue);

    // Each switch gets the header as its event filter (so releases on it are reported) and the
    // hover watch. The x positions here are only a start, because layOut moves every switch.
    const auto imageButton = [this, hover](Switch s, const QString& name, int left) {
        auto* b = new TImageButton(this, name, QRect(left, 15, 25, 25));
        b->setCursor(Qt::PointingHandCursor);
        b->installEventFilter(this);
        hover->watch(b);
        // switchButton reads this array, so all five switches must be made before the clicks are
        // connected below. Each Switch value is made exactly once.
        fSwitches[std::size_t(s)] = b;
        return b;
    };
    imageButton(Switch::Sound, QStringLiteral("btn_sound"), 744);
    imageButton(Switch::Hint, QStringLiteral("btn_hint"), 682)
        ->setHint(QStringLiteral("Schalte mich hier ab!"));
    imageButton(Switch::Insects, QStringLiteral("btn_insekt"), 657)
        ->setHint(QStringLiteral("Schalte die Insekten ab oder an!"));
    imageButton(Switch::Voice, QStringLiteral("btn_voice"), 713);
    TImageButton* btn_internet = imageButton(Switch::Internet, QStringLiteral("btn_internet"), 626);
    btn_internet->setProperty(kAccessibleFallback, QStringLiteral("Internet"));
    btn_internet->setHint(QString());

    const std::pair<Switch, void (THeaderBar::*)()> clicks[] = {
        {Switch::Sound, &THeaderBar::soundClicked},
        {Switch::Voice, &THeaderBar::voiceClicked},
        {Switch::Hint, &THeaderBar::hintClicked},
        {Switch::Insects, &THeaderBar::insectsClicked},
        {Switch::Internet, &THeaderBar::internetClicked},
    };
    // Each switch's clicked signal is connected straight to the header signal paired with it in
    // the table above.
    for (const auto& [s, signal] : clicks)
        connect(switchButton(s), &QAbstractButton::clicked, this, signal);

    // i_list has kImageCount entries, the same count as kImageNames.
    for (std::size_t i = 0; i < i_list.size(); ++i)
        i_list[i] = artPicture(QLatin1String(kImageNames[i]));
}

void THeaderBar::layOut(const QRect& scoreFrame, int menuRight) {
    TImageButton* btn_sound = switchButton(Switch::Sound);
    TImageButton* btn_voice = switchButton(Switch::Voice);
    TImageButton* btn_hint = switchButton(Switch::Hint);
    TImageButton* btn_insekt = switchButton(Switch::Insects);
    TImageButton* btn_internet = switchButton(Switch::Internet);
    // The help button's right edge meets the score frame's right edge. For example, a frame at x
    // 300 with width 500 and a 25-pixel button gives x = 775.
    btn_help->move(scoreFrame.x() + scoreFrame.width() - btn_help->width(), 16);
    // Each switch sits one button width left of its neighbour, with a gap of a third of its own
    // width. With 25-pixel buttons (25/3 = 8), sound lands at 775 - 25 - 8 = 742, voice at 709,
    // hint at 676 and insects at 643.
    btn_sound->move(btn_help->x() - btn_help->width() - btn_sound->width() / 3, btn_help->y());
    // This is a start hint only; setSoundSwitch replaces it with the hint for the current state.
    btn_sound->setHint(QStringLiteral("Sound ist eingeschaltet.\r\nHier klicken für Ausschalten!"));
    btn_voice->move(btn_sound->x() - btn_sound->width() - btn_voice->width() / 3, btn_help->y());
    btn_hint->move(btn_voice->x() - btn_voice->width() - btn_hint->width() / 3, btn_help->y());
    btn_insekt->move(btn_hint->x() - btn_insekt->width() - btn_insekt->width() / 3, btn_hint->y());
    btn_internet->move(scoreFrame.x(), btn_sound->y());
    btn_menue->move(menuRight - btn_menue->width(), y() + height() - btn_menue->height());

    // The second picture is the one shown while the button is disabled.
    btn_sound->setPictures(image(SoundOn), image(SoundOff));
    btn_hint->setPictures(image(BirdCircle));
    btn_insekt->setPictures(image(Fly));
    btn_voice->setPictures(image(VoiceOn), image(VoiceOff));
    // The internet button is given whichever picture fInternetPicture currently names, which is
    // NoInternet until setInternetButton changes it.
    btn_internet->setPictures(image(fInternetPicture));
}

void THeaderBar::setTitle(const QString& caption) {
    lb_kopf->setCaption(caption);
}

void THeaderBar::placeTitle() {
    // A non-zero marker means the bird's switch is on.
    lb_kopf->move(marker(Switch::Hint) != 0 ? btn_menue->x() : PemuVogel->x(), lb_kopf->y());
    // The title stops 8 pixels before the internet button. For example, with the button at x 300
    // and the title at 96, the title may be 196 pixels wide.
    lb_kopf->setMaxTextWidth(switchButton(Switch::Internet)->x() - lb_kopf->x() - 8);
}

void THeaderBar::setSwitch(Switch s, bool on, Image onPicture, Image offPicture,
                           const QString& onHint, const QString& offHint) {
    TImageButton* button = switchButton(s);
    // Tag is the marker that marker() reads: 1 for on, 0 for off.
    button->Tag = on ? 1 : 0;
    button->setPictures(image(on ? onPicture : offPicture), image(offPicture));
    button->setHint(on ? onHint : offHint);
}

void THeaderBar::setSoundSwitch(bool on) {
    setSwitch(
        Switch::Sound, on, SoundOn, SoundOff,
        QStringLiteral("Soundausgabe und ist eingeschaltet.\r\nHier klicken für Ausschalten!"),
        QStringLiteral("Soundausgabe ist ausgeschaltet.\r\nHier klicken für Einschalten!"));
}

void THeaderBar::setVoiceSwitch(bool on) {
    setSwitch(
        Switch::Voice, on, VoiceOn, VoiceOff,
        QStringLiteral("Sprachausgabe und ist eingeschaltet.\r\nHier klicken für Ausschalten!"),
        QStringLiteral("Sprachausgabe ist ausgeschaltet.\r\nHier klicken für Einschalten!"));
}

namespace {
// For example, "2.1" gives "Internetupdate\r\nNeue Version (2.1) verfügbar.".
QString newVersionHint(const QString& newVersion) {
    return QStringLiteral("Internetupdate\r\nNeue Version (") + newVersion +
           QStringLiteral(") verfügbar.");
}
} // namespace

void THeaderBar::setInternetButton(Image picture, int marker, const QString& hint) {
    // Called on every tick: a button that stays as it is is not drawn again.
    TImageButton* button = switchButton(Switch::Internet);
    // fInternetPicture must always name the picture the button shows, because this comparison
    // relies on it.
    if (picture != fInternetPicture) {
        button->setPictures(image(picture));
        fInternetPicture = picture;
    }
    // The marker is cheap to set, so it is written on every call without a check.
    button->Tag = marker;
    if (hint != button->Hint())
        button->setHint(hint);
}

void THeaderBar::showUpdateCheck(bool newer, const QString& newVersion) {
    if (newer)
        setInternetButton(Internet, 4, newVersionHint(newVersion));
    else
        setInternetButton(InternetGo, 5,
                          QStringLiteral("Es steht keine aktuellere Version zur Verfügung."));
}

void THeaderBar::showInternetState(bool connected, const QString& newVersion, int tick) {
    if (!connected)
        setInternetButton(
            NoInternet, 0,
            QStringLiteral(
                "Internet ist nicht aktiv.\r\nBitte prüfen Sie die Internetverbindung!"));
    else if (newVersion.isEmpty())
        setInternetButton(Internet, 1, QStringLiteral("Internet ist aktiv."));
    else
        setInternetButton(tick % 2 != 0 ? InternetGo : Internet, 4, newVersionHint(newVersion));
}

void THeaderBar::mouseMoveEvent(QMouseEvent* event) {
    // A move that a child passed on belongs to that child, not to the panel.
    if (!childAt(event->position().toPoint()))
        emit panelMouseMove();
    TSkinPanel::mouseMoveEvent(event);
}

bool THeaderBar::eventFilter(QObject* watched, QEvent* event) {
    // The menu button installs this filter only for its mouse moves; its clicks go through the
    // clicked connection.
    if (watched == btn_menue) {
        if (event->type() == QEvent::MouseMove)
            emit menuButtonMouseMove();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // The switches.
        emit switchReleased();
    }
    // Returning false lets the switch still receive the release, so it still emits clicked.
    return false;
}

} // namespace tavo
