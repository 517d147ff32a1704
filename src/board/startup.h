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

// Keeps a second instance away: a lock file named after the main window's
// class in the user's runtime folder. A lock left behind by a process that no
// longer runs is taken over; a running instance holds it for as long as it runs.
class TInstanceLock {
public:
    // The default place: "TFrmTavo64.lock" in the user's runtime folder.
    static QString defaultPath();

    explicit TInstanceLock(const QString& path = defaultPath());
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // True when this process holds the lock: no other instance runs.
    bool acquired() const { return fAcquired; }

private:
    std::unique_ptr<QLockFile> fLock;
    bool fAcquired = false;
};

} // namespace tavo
