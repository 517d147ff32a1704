// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard, menu and header commands of the main window, and the skin switch.
#include "mainwindow.h"

#include "apphint.h"
#include "boardview.h"
#include "headerbar.h"
#include "menupanel.h"
#include "scorebox.h"
#include "skinmanager.h"

#include "aboutwindow.h"
#include "internetupdate.h"
#include "media/backgroundmusic.h"
#include "media/pemuvogel.h"
#include "media/rotateimage.h"
#include "services/leaderboard.h"
#include "services/services.h"
#include "services/updatechecker.h"

#include <QFile>

#include <QPushButton>

namespace tavo {

void TFrmTavo64::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    // Ctrl and Alt together belong to the system (AltGr on many keyboards).
    if (shift.testFlag(Qt::ControlModifier) && shift.testFlag(Qt::AltModifier))
        return;
    switch (key) {
    case Qt::Key_Space:
        // Space toggles music only while the sound marker is not 0. With sound off, the key does
        // nothing.
        if (fHeader->marker(THeaderBar::Switch::Sound) != 0)
            lb_midiClick();
        break;
    case Qt::Key_U:
    // U and Backspace both undo.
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
    // The menu closes before the new game starts.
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

// The sound and the voice switch share this handler.
void TFrmTavo64::btn_soundClick(QObject* sender) {
    using Switch = THeaderBar::Switch;
    // The sender tells which of the two switch buttons was pressed.
    if (sender == fHeader->switchButton(Switch::Sound)) {
        // Music exists only while sound is on: it stops first.
        if (fMusic->musicOn())
            guarded([this] { fMusic->SetMusic(false); });
        // The marker is inverted: 0 becomes 1, and any non-zero marker becomes 0.
        SetSoundState(fHeader->marker(Switch::Sound) != 0 ? 0 : 1);
    } else if (sender == fHeader->switchButton(Switch::Voice)) {
        SetVoiceState(fHeader->marker(Switch::Voice) != 0 ? 0 : 1);
        // The setting is read back from the marker after SetVoiceState, so it stores the state
        // actually set.
        fSettings.setVoice(fHeader->marker(Switch::Voice) != 0);
    }
}

void TFrmTavo64::btn_helpClick() {
    ShowHelpWindow(this);
}

// ---- The internet update --------------------------------------------------------------------

void TFrmTavo64::CheckForNewVersion() {
    // The site is read from the settings on every check.
    const TUpdateSite site = TUpdateSite::fromSettings(fSettings);
    if (!site.usable()) {
        // No site to ask: there is no newer version, and nothing for the button to say
        // beyond the connection it shows on every tick.
        fFoundVersion.clear();
        return;
    }
    // Never shown; it goes when it has answered, or with the window.
    auto* form = new TForm_InternetUpdate(site, UpdateCategory, this);
    // The form is a child of this window, so it goes with the window if it never answers.
    // deleteLater is used because the form is still emitting the signal.
    connect(form, &TForm_InternetUpdate::newVersionChecked, this, [this, form](bool newer) {
        // The version is kept so that later ShowInternetState ticks can pass it on.
        fFoundVersion = newer ? form->newVersion() : QString();
        fHeader->showUpdateCheck(newer, form->newVersion());
        form->deleteLater();
    });
    // The request starts only after the connection exists, so an immediate answer is not lost.
    form->GetNewVersion();
}

bool TFrmTavo64::ShowInternetState() {
    const bool connected = IsInternetConnected();
    // The counter is incremented before use: the first call passes 1.
    fHeader->showInternetState(connected, fFoundVersion, ++fInternetTicks);
    return connected;
}

void TFrmTavo64::btn_updateClick() {
    // One update at a time: the button and the menu entry stay usable while it runs.
    if (fUpdateRunning)
        return;
    const TUpdateSite site = TUpdateSite::fromSettings(fSettings);
    if (!site.usable()) {
        // This build knows no update site: nothing is asked for.
        ShowInfo(QStringLiteral("Es steht keine aktuellere Version zur Verfügung."), this);
        return;
    }
    if (!IsInternetConnected()) {
        ShowInfo(QStringLiteral("Für ein Internetupdate ist eine Internetverbindung "
                                "erforderlich.\r\nBitte prüfen Sie die Internetverbindung!"),
                 this);
        return;
    }
    // The flag is set before the form exists. Every path of the finished handler clears it, and
    // the path that closes the window clears it before closing.
    fUpdateRunning = true;
    auto* form = new TForm_InternetUpdate(site, UpdateCategory, this);
    connect(form, &TForm_InternetUpdate::updateFinished, this, [this, form] {
        const bool downloaded = form->downLoadOk();
        const QString file = form->downloadFile();
        const QString message = form->downLoadMeldung();
        const QString version = form->newVersion();
        form->close();
        form->deleteLater();
        if (downloaded) {
            // %1 is the version and %2 a line break, so the question starts on a new line.
            if (AskYesNo(QStringLiteral("Download Version %1 erfolgreich ausgeführt.%2"
                                        "Installation starten?")
                             .arg(version, QStringLiteral("\r\n")),
                         this)) {
                // The started program keeps its file; the next download clears the folder.
                if (ShellOpen(file)) {
                    // The opened file is kept and the window closes. If opening fails, the code
                    // falls through, clears the flag and stays open.
                    fUpdateRunning = false;
                    close();
                    return;
                }
            } else {
                // Declined: the downloaded file is deleted.
                QFile::remove(file);
            }
        } else {
            // A failed download shows the form's own message.
            ShowInfo(message, this);
        }
        fUpdateRunning = false;
    });
    form->show();
    form->StartUpdate();
}
void TFrmTavo64::btn_delhighscoreClick() {
    fLeaderboard->btn_delhighscoreClick();
}

void TFrmTavo64::btn_hintClick() {
    using Switch = THeaderBar::Switch;
    TPemuVogel* bird = fHeader->bird();
    // A marker of 1 means on. Any other value counts as off, so the switch turns on.
    const bool on = fHeader->marker(Switch::Hint) != 1;
    fHeader->setMarker(Switch::Hint, on ? 1 : 0);
    fEngine->setHintSwitch(on);
    if (on) {
        bird->show();
        fHeader->switchButton(Switch::Hint)
            ->setHint(QStringLiteral("Hier kannst du mich abschalten!"));
        fEngine->setHintForwarding(true);
    } else {
        bird->hide();
        // The hint text is cleared and forwarding stopped only when the hint handler is attached.
        if (fHintHandlerAttached) {
            fAppHint->setText(QString());
            fEngine->setHintForwarding(false);
        }
    }
    // The title is placed again after the bird is shown or hidden.
    fHeader->placeTitle();
    fSettings.setHints(on);
}

void TFrmTavo64::btn_insektClick() {
    using Switch = THeaderBar::Switch;
    const bool on = fHeader->marker(Switch::Insects) != 1;
    fHeader->setMarker(Switch::Insects, on ? 1 : 0);
    fSettings.setInsects(on);
    // The timer is re-evaluated with the new switch state.
    updateInsectTimer();
}

void TFrmTavo64::t_aniTimer() {
    // The insect runs only when the Insects marker is exactly 1, not merely non-zero.
    fBoard->insectTick(fEngine->playing(), fHeader->marker(THeaderBar::Switch::Insects) == 1);
    // Re-evaluated after every tick, as after the switch, so the timer follows both the game and
    // the switch.
    updateInsectTimer();
}

void TFrmTavo64::i_aniClick() {
    if (fHeader->marker(THeaderBar::Switch::Sound) != 0)
        playTone(3900, 10, 5);
    fBoard->catchInsect();
    // The insect is removed before the 5 bonus points are added.
    guarded([this] { fEngine->addBonusPoints(5); });
}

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

// ---- Skins --------------------------------------------------------------------------------

void TFrmTavo64::ApplySkin() {
    // The skin list is read only on the first call. The saved index selects a skin only when it
    // lies within the list; otherwise the skin manager's current skin stays.
    if (SkinList.isEmpty()) {
        SkinList = TSkinManager::SkinNames();
        const int n = fSettings.skin();
        if (n >= 0 && n < SkinList.size())
            fSkin->setSkinName(SkinList.at(n));
    }
    // Only the skin named "Deep (internal)" colours the menu, score box and board labels. The menu
    // button is coloured under every skin.
    const bool deep = fSkin->SkinName() == QLatin1String("Deep (internal)");
    TSkinManager::setSkinColored(fHeader->menuButton(), true);
    fMenu->setSkinColored(deep);
    fScoreBox->setSkinColored(deep);
    fBoard->setSkinColored(deep);
}

void TFrmTavo64::NextSkin() {
    // indexOf gives -1 when the current skin is not in the list. A negative result from
    // nextSkinIndex leaves the skin unchanged.
    const int i = TSkinManager::nextSkinIndex(static_cast<int>(SkinList.indexOf(fSkin->SkinName())),
                                              static_cast<int>(SkinList.size()));
    if (i < 0)
        return;
    fSkin->setSkinName(SkinList.at(i));
    ApplySkin();
    // The bird is updated after the skin has been applied.
    fHeader->bird()->Update();
    // The stored index is the position in SkinList, the same index ApplySkin reads on start.
    fSettings.setSkin(i);
}

} // namespace tavo
