// Keyboard, menu and header commands of the main window, and the skin switch.
#include "mainwindow.h"

#include "boardview.h"
#include "headerbar.h"
#include "menupanel.h"
#include "scorebox.h"
#include "skinmanager.h"

#include "media/backgroundmusic.h"

#include <QPushButton>

namespace tavo {

void TFrmTavo64::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    // Ctrl and Alt together belong to the system (AltGr on many keyboards).
    if (shift.testFlag(Qt::ControlModifier) && shift.testFlag(Qt::AltModifier))
        return;
    switch (key) {
    case Qt::Key_Space:
        if (fHeader->marker(THeaderBar::Switch::Sound) != 0)
            lb_midiClick();
        break;
    case Qt::Key_U:
    case Qt::Key_Backspace:
        btn_unddoClick();
        break;
    case Qt::Key_F1:
        btn_helpClick();
        break;
    case Qt::Key_F2:
        NextSkin();
        break;
    default:
        break;
    }
}

void TFrmTavo64::btn_menueClick() {
    fMenu->toggle();
}

void TFrmTavo64::HideMenu() {
    fMenu->hide();
}

void TFrmTavo64::btn_newClick() {
    HideMenu();
    guarded([this] { fEngine->newGame(); });
}

void TFrmTavo64::btn_stufeClick(int level) {
    guarded([this, level] { fEngine->btn_stufeClick(level); });
    // A refused change leaves the buttons as they were.
    fMenu->setLevel(fEngine->level());
}

void TFrmTavo64::btn_exitClick() {
    close();
}

void TFrmTavo64::btn_unddoClick() {
    guarded([this] { fEngine->btn_unddoClick(); });
}

void TFrmTavo64::bild_goClick() {
    guarded([this] { fEngine->bild_goClick(); });
}

// The commands below get their work with the help window, the music, the
// switches, the insects, the leaderboard and the internet update.
void TFrmTavo64::btn_helpClick() {}
void TFrmTavo64::btn_updateClick() {}
void TFrmTavo64::btn_hintClick() {}
void TFrmTavo64::btn_insektClick() {}
void TFrmTavo64::btn_delhighscoreClick() {}
void TFrmTavo64::i_aniClick() {}

// ---- Music and the sound switch -------------------------------------------------------------

void TFrmTavo64::lb_midiClick() {
    guarded([this] { fMusic->lb_midiClick(); });
}

void TFrmTavo64::btn_prevClick() {
    guarded([this] { fMusic->btn_prevClick(); });
}

void TFrmTavo64::btn_nextClick() {
    guarded([this] { fMusic->btn_nextClick(); });
}

void TFrmTavo64::btn_soundClick(QObject* sender) {
    using Switch = THeaderBar::Switch;
    if (sender != fHeader->switchButton(Switch::Sound))
        return; // the voice switch comes with the spoken clips
    // Music exists only while sound is on: it stops first.
    if (fMusic->musicOn())
        guarded([this] { fMusic->SetMusic(false); });
    SetSoundState(fHeader->marker(Switch::Sound) != 0 ? 0 : 1);
}

// ---- Skins --------------------------------------------------------------------------------

void TFrmTavo64::ApplySkin() {
    if (SkinList.isEmpty()) {
        SkinList = TSkinManager::SkinNames();
        const int n = fSettings.skin();
        if (n >= 0 && n < SkinList.size())
            fSkin->setSkinName(SkinList.at(n));
    }
    const bool deep = fSkin->SkinName() == QLatin1String("Deep (internal)");
    TSkinManager::setSkinColored(fHeader->menuButton(), true);
    fMenu->setSkinColored(deep);
    fScoreBox->setSkinColored(deep);
    fBoard->setSkinColored(deep);
}

void TFrmTavo64::NextSkin() {
    const int i =
        TSkinManager::nextSkinIndex(SkinList.indexOf(fSkin->SkinName()), int(SkinList.size()));
    if (i < 0)
        return;
    fSkin->setSkinName(SkinList.at(i));
    ApplySkin();
    // The bird flutters once here when it exists.
    fSettings.setSkin(i);
}

} // namespace tavo
