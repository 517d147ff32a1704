// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A MIDI player for tests of the background music: it "plays" whatever it is
// given until the test ends the piece, and can be made to fail.

#include "media/musicdevice.h"

namespace tavo::test {

// A piece can be made to end at once (never heard), or opening to fail.
class FakeDevice : public MusicDevice {
public:
    QString open(const QByteArray& midiFile) override {
        ++opens;
        if (!openError.isEmpty())
            return openError;
        isOpen = true;
        started = false;
        piece = midiFile;
        return {};
    }
    QString play() override {
        started = isOpen;
        return {};
    }
    Mode mode() override {
        if (!isOpen)
            return Mode::Unknown;
        return started && !ended && !silent ? Mode::Playing : Mode::Stopped;
    }
    bool close() override {
        const bool was = isOpen;
        isOpen = false;
        ended = false;
        return was;
    }
    void release() override {
        close();
        ++releases;
    }
    QString lastError() const override { return silent ? QStringLiteral("Kaputt") : QString(); }

    QString openError;
    bool silent = false;
    bool ended = false;
    bool isOpen = false;
    bool started = false;
    int opens = 0;
    int releases = 0;
    QByteArray piece;
};

} // namespace tavo::test
