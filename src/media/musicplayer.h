// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "musicdevice.h"

#include <QStringList>

#include <memory>

namespace tavo {

// The background music's MIDI player on FluidSynth, playing through the
// user's sound server (PulseAudio). A piece is played from memory; no file is
// written. The synthesiser, its audio output and the General MIDI soundfont
// are loaded by the first open and freed by release(), so a game that never
// plays music never carries them.
//
// Stopping a piece that still sounds fades it out over a few milliseconds, so
// neither a change of piece nor the end of the program clicks.
class TMusicPlayer : public MusicDevice {
public:
    // Where the soundfont is looked for, in this order: the system's default
    // General MIDI link, then the files of the soundfont packages we know.
    static QStringList defaultSoundFonts();
    // The first of the candidates that is a readable file (links followed); empty if none.
    static QString findSoundFont(const QStringList& candidates);

    explicit TMusicPlayer(QStringList soundFonts = defaultSoundFonts());
    ~TMusicPlayer() override;
    TMusicPlayer(const TMusicPlayer&) = delete;
    TMusicPlayer& operator=(const TMusicPlayer&) = delete;

    QString open(const QByteArray& midiFile) override;
    QString play() override;
    Mode mode() override;
    bool close() override;
    void release() override;
    QString lastError() const override;

    // True while the synthesiser and its soundfont are in memory.
    bool isLoaded() const;
    // The soundfont file in use (empty while not loaded).
    QString soundFont() const;
    // Volume of the synthesiser (FluidSynth's synth.gain).
    static constexpr double kGain = 0.6;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tavo
