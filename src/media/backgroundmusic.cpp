// SPDX-License-Identifier: GPL-3.0-or-later
#include "backgroundmusic.h"

#include <QFile>
#include <QRandomGenerator>

#include <stdexcept>

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so it
// is called from the global one.
static void initMusicResources() {
    Q_INIT_RESOURCE(music);
}

namespace tavo {

QString TBackgroundMusic::offText() {
    return QStringLiteral("Hintergrundmusik ist aus. Leertase (Space) für ein!");
}

// Resources are registered before every lookup. A missing or unreadable resource gives an empty
// array, which LoadTrack turns into an error.
QByteArray TBackgroundMusic::pieceData(int n) {
    initMusicResources();
    QFile resource(QStringLiteral(":/music/DATA_") + QString::number(n));
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

TBackgroundMusic::TBackgroundMusic(std::unique_ptr<MusicDevice> device, QObject* parent, Draw draw)
    : QObject(parent), fDevice(std::move(device)), fDraw(std::move(draw)), fText(offText()) {
    // Without a supplied draw, the global generator gives values from 0 to bound - 1.
    if (!fDraw)
        fDraw = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
}

TBackgroundMusic::~TBackgroundMusic() {
    shutdown();
}

// The old device is released before it is replaced; a null old device is skipped.
void TBackgroundMusic::setDevice(std::unique_ptr<MusicDevice> device) {
    if (fDevice)
        fDevice->release();
    fDevice = std::move(device);
}

void TBackgroundMusic::setText(const QString& text) {
    fText = text;
    emit textChanged(text);
}

void TBackgroundMusic::resetFailures() {
    fAwaitingSound = false;
    fSilentInRow = 0;
    fGivenUp = false;
}

// Switching on only loads a random piece and sets Sound and Zufall; CheckMusic starts playback at
// the next poll. Switching off also releases the device.
void TBackgroundMusic::SetMusic(bool on) {
    if (on) {
        my_musik = true;
        resetFailures();
        LoadTrack(0);
        Sound = true;
        Zufall = true;
        emit pollingChanged(true);
        emit pieceButtonsVisibleChanged(true);
        // The next poll starts the piece.
    } else {
        my_musik = false;
        Sound = false;
        emit pollingChanged(false);
        CloseMusic();
        // The synthesiser and its soundfont are only kept while music is on.
        fDevice->release();
        emit pieceButtonsVisibleChanged(false);
        setText(offText());
    }
}

// The very first pick (number 0) is always piece 1. Later picks draw 1..kRandomPieces and repeat
// until the piece differs from the current one: with piece 3 playing, a draw of 2 gives 3 and is
// drawn again.
int TBackgroundMusic::PickRandomTrack() {
    if (my_midi_nr == 0) {
        my_midi_nr = 1;
        return my_midi_nr;
    }
    int n = 0;
    do
        n = 1 + fDraw(kRandomPieces);
    while (n == my_midi_nr);
    my_midi_nr = n;
    return n;
}

// Kind 1 steps forward and wraps from kPieceCount to 1. Kind 2 steps back and wraps from 1 to
// kPieceCount. Any other kind picks at random. An empty piece throws after the number has already
// changed.
void TBackgroundMusic::LoadTrack(int kind) {
    switch (kind) {
    case 1:
        my_midi_nr = my_midi_nr >= kPieceCount ? 1 : my_midi_nr + 1;
        break;
    case 2:
        my_midi_nr = my_midi_nr <= 1 ? kPieceCount : my_midi_nr - 1;
        break;
    default:
        PickRandomTrack();
        break;
    }
    setText(QStringLiteral("Bitte warten! Musiktitel: ") + QString::number(my_midi_nr) +
            QStringLiteral(" wird geladen."));
    // The piece stays in memory for the player; nothing is written to disk.
    fPiece = pieceData(my_midi_nr);
    if (fPiece.isEmpty())
        throw std::runtime_error(
            QStringLiteral("Musiktitel DATA_%1 fehlt im Programm.").arg(my_midi_nr).toStdString());
}

void TBackgroundMusic::PlayMusicFile() {
    if (fPiece.isEmpty())
        return;
    // An open error leaves fAwaitingSound unchanged, so this poll counts nothing as silent.
    if (const QString error = fDevice->open(fPiece); !error.isEmpty()) {
        setText(error.trimmed());
        return;
    }
    setText(QStringLiteral("Lade Musiktitel: ") + QString::number(my_midi_nr));
    // Set before play, so a piece that stops before any poll sees it playing counts as silent in
    // CheckMusic.
    fAwaitingSound = true;
    if (const QString error = fDevice->play(); !error.isEmpty())
        setText(error.trimmed());
    else
        setText(QStringLiteral("Spiele Musiktitel: ") + QString::number(my_midi_nr));
}

void TBackgroundMusic::CloseMusic() {
    fAwaitingSound = false;
    // Closing when nothing is open fails without a word.
    if (fDevice->close())
        setText(QStringLiteral("Musiktitel: ") + QString::number(my_midi_nr) +
                QStringLiteral(" gestoppt"));
}

// Polled while music is on. Playing clears the silence count. A stopped piece is closed and, with
// Zufall, replaced by a random one. After fGivenUp, polls do nothing until resetFailures.
void TBackgroundMusic::CheckMusic() {
    if (fGivenUp)
        return;
    const MusicDevice::Mode mode = fDevice->mode();
    if (mode == MusicDevice::Mode::Playing && Sound) {
        fAwaitingSound = false;
        fSilentInRow = 0;
        return;
    }
    // Nothing open (the first step, or open failed last time): start the loaded
    // piece. An ended piece is not started once more just to be closed.
    if (mode == MusicDevice::Mode::Unknown && Sound)
        PlayMusicFile();
    if (mode == MusicDevice::Mode::Stopped || !Sound) {
        if (mode == MusicDevice::Mode::Stopped && Sound) {
            // A piece that ended while still awaiting sound adds one. A piece that was seen
            // playing had fAwaitingSound cleared, so the count restarts at 0.
            fSilentInRow = fAwaitingSound ? fSilentInRow + 1 : 0;
            if (fSilentInRow >= kSilentPiecesLimit) {
                // Every piece ends before it is heard: say why and stop trying.
                fGivenUp = true;
                const QString reason = fDevice->lastError().trimmed();
                // Closed without CloseMusic, so its "gestoppt" text does not overwrite the reason
                // shown below.
                fDevice->close();
                fAwaitingSound = false;
                QString text = QStringLiteral("Musiktitel: ") + QString::number(my_midi_nr) +
                               QStringLiteral(" lässt sich nicht abspielen");
                setText(reason.isEmpty() ? QString(text + QLatin1Char('.'))
                                         : QString(text + QStringLiteral(": ") + reason));
                return;
            }
        }
        CloseMusic();
        if (Zufall && Sound)
            LoadTrack(0);
    }
}

void TBackgroundMusic::lb_midiClick() {
    SetMusic(!my_musik);
}

void TBackgroundMusic::btn_nextClick() {
    CloseMusic();
    // Clearing the failures lets a given-up player try the newly chosen piece.
    resetFailures();
    LoadTrack(1);
}

void TBackgroundMusic::btn_prevClick() {
    CloseMusic();
    resetFailures();
    LoadTrack(2);
}

// Sound is cleared first, so a later CheckMusic neither plays nor loads a piece.
void TBackgroundMusic::shutdown() {
    Sound = false;
    if (fDevice)
        fDevice->release();
}

} // namespace tavo
