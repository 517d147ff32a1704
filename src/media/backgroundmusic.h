// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "musicdevice.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace tavo {

// The background music: nine pieces (DATA_1 … DATA_9) played one after
// another, switched on and off from the music line or the Space key, stepped
// with the "<<" and ">>" buttons. Once on, a once-a-second poll (CheckMusic,
// driven by the window's t_midi) starts a loaded piece and, when a piece has
// ended, picks another one at random.
//
// The window shows what this reports: the music line's text, whether the piece
// buttons are visible and whether the poll should run.
class TBackgroundMusic : public QObject {
    Q_OBJECT

public:
    // Uniform integer in 0 .. bound-1.
    using Draw = std::function<int(int bound)>;

    static constexpr int kPieceCount = 9;
    // Random play chooses among 1 .. kRandomPieces; the last piece only by the buttons.
    static constexpr int kRandomPieces = 8;
    // Pieces in a row that end without being heard before the poll gives up.
    static constexpr int kSilentPiecesLimit = 2;

    static QString offText();
    // The Standard MIDI File of piece n (DATA_n) from the program; empty if missing.
    static QByteArray pieceData(int n);

    // `draw` replaces the random generator (tests).
    explicit TBackgroundMusic(std::unique_ptr<MusicDevice> device, QObject* parent = nullptr,
                              Draw draw = {});
    ~TBackgroundMusic() override;

    // ---- The operations of the music.
    void SetMusic(bool on);
    // The next random piece: 1 first, then any of 1..8 but the current one.
    int PickRandomTrack();
    // kind 0 random, 1 next, 2 previous (with the wraps 9 → 1 and 1 → 9).
    // A piece missing from the resources raises std::runtime_error.
    void LoadTrack(int kind);
    void CheckMusic();
    void PlayMusicFile();
    void CloseMusic();
    // The music line's click and the Space key: music on or off.
    void lb_midiClick();
    void btn_nextClick();
    void btn_prevClick();
    // The program ends: the music stops and the synthesiser is freed, without a word.
    void shutdown();

    bool musicOn() const { return my_musik; }
    // 1..9; 0 before the first piece.
    int piece() const { return my_midi_nr; }
    QString text() const { return fText; }
    MusicDevice& device() { return *fDevice; }
    void setDevice(std::unique_ptr<MusicDevice> device);

signals:
    void textChanged(const QString& text);
    void pieceButtonsVisibleChanged(bool visible);
    // The once-a-second poll should run (true) or rest.
    void pollingChanged(bool on);

private:
    void setText(const QString& text);
    void resetFailures();

    std::unique_ptr<MusicDevice> fDevice;
    Draw fDraw;
    QString fText;
    // The piece loaded for the next start; empty until the first load.
    QByteArray fPiece;

    bool my_musik = false;
    // The poll may play: true exactly between switching music on and off.
    bool Sound = false;
    // After a piece has ended, go on with a random one.
    bool Zufall = false;
    int my_midi_nr = 0;

    // A piece was started and has not yet been seen playing.
    bool fAwaitingSound = false;
    int fSilentInRow = 0;
    // Too many pieces ended unheard: the poll rests until the player acts.
    bool fGivenUp = false;
};

} // namespace tavo
