// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QLockFile;

namespace tavo {

// Why the program cannot run on this machine; empty when it can. The 64-bit
// system is checked first, then the screen (at least 800 × 600 pixels).
QString StartupRefusal(bool system64, QSize screen);
// The message box text for a refusal.
QString StartupRefusalText(const QString& refusal);

// Keeps a second instance away: a lock file named after the main window's class in the user's
// runtime folder. Only a live process holding the lock keeps a start away. A lock left behind
// by a process that no longer runs, or one that cannot be read (empty, garbage, an empty
// folder: what a crash or a full disk leaves), is taken over. When the lock cannot be taken
// for any other reason the game runs without it, with a warning in the log, rather than never.
class TInstanceLock {
public:
    enum class Outcome {
        Acquired,      // this process holds the lock
        OtherInstance, // another live process holds it: this start ends silently
        Unlocked,      // it could not be taken: the game runs without it
    };

    // The default place: "TFrmTavo64.lock" in the user's runtime folder.
    static QString defaultPath();

    explicit TInstanceLock(const QString& path = defaultPath());
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    Outcome outcome() const { return fOutcome; }
    // True when this process holds the lock.
    bool acquired() const { return fOutcome == Outcome::Acquired; }
    // True when another live instance holds the lock.
    bool anotherInstanceRuns() const { return fOutcome == Outcome::OtherInstance; }

private:
    Outcome take(const QString& path);

    std::unique_ptr<QLockFile> fLock;
    Outcome fOutcome = Outcome::Unlocked;
};

} // namespace tavo
