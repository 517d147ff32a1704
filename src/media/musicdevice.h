// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tavo {

// What the background music needs from a MIDI player: open a piece, play it
// without waiting, report playing or stopped, close. TMusicPlayer is the real
// one; tests put a fake in its place.
class MusicDevice {
public:
    enum class Mode {
        Unknown, // nothing open, or the query failed
        Playing,
        Stopped, // the piece has ended (or never started)
    };

    virtual ~MusicDevice() = default;

    // Opens a Standard MIDI File held in memory, closing a piece still open.
    // Empty on success, otherwise a short German text saying what is wrong.
    virtual QString open(const QByteArray& midiFile) = 0;
    // Starts the open piece and returns at once. Empty or the error text.
    virtual QString play() = 0;
    virtual Mode mode() = 0;
    // False when nothing was open.
    virtual bool close() = 0;
    // Closes and frees the synthesiser and its sounds; the next open loads them again.
    virtual void release() = 0;
    // The player's own last error message since the piece was opened (may be empty).
    virtual QString lastError() const = 0;
};

} // namespace tavo
