// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "board/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#include <sys/types.h>
#endif

namespace tavo {

QString StartupRefusal(bool system64, QSize screen) {
    if (!system64)
        return QStringLiteral("Diese Anwendung erfordert mindestens eine Windowsversion 64 Bit!");
    if (screen.width() < 800 || screen.height() < 600)
        return QStringLiteral("Sie benötigen eine Bildschirmauflösung \r\nvon mindestens 800 x "
                              "600 Bildpunkten!\r\nBitte ändern Sie diese in den Einstellungen "
                              "der Systemsteuerung!");
    return QString();
}

QString StartupRefusalText(const QString& refusal) {
    return QStringLiteral("Programm wird nicht ausgeführt.\r\n\r\n") + refusal;
}

QString TInstanceLock::defaultPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/TFrmTavo64.lock");
}

namespace {

// Time for a start that has just created the lock to write its process id into it.
constexpr unsigned long kSettleMs = 100;
// How long a start waits for another start that is taking over the same broken lock.
constexpr int kTakeOverWaitMs = 2000;

// True when the lock file names a holder that runs: a process of this machine that exists, or
// one of another machine (which cannot be checked from here, so it counts as running).
bool liveHolder(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return true;
#ifdef Q_OS_UNIX
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    return true; // QLockFile has already taken over the lock of a process that is gone
#endif
}

// True when a live process holds the lock, also one that has only just created it and not yet
// written its process id.
bool heldByAnother(const QLockFile& lock) {
    if (liveHolder(lock))
        return true;
    QThread::msleep(kSettleMs);
    return liveHolder(lock);
}

// Removes a lock nobody holds: a file, or an empty folder. A folder with content is kept.
bool removeDeadLock(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir().rmdir(path);
    return QFile::remove(path);
}

const char* reasonOf(QLockFile::LockError error) {
    switch (error) {
    case QLockFile::NoError:
        return "no error";
    case QLockFile::LockFailedError:
        return "held, and cannot be taken over";
    case QLockFile::PermissionError:
        return "no permission";
    case QLockFile::UnknownError:
        break;
    }
    return "cannot be created";
}

} // namespace

TInstanceLock::TInstanceLock(const QString& path) : fLock(std::make_unique<QLockFile>(path)) {
    // Never stale by age: a game may run for days. A dead owner still makes it stale.
    fLock->setStaleLockTime(0);
    fOutcome = take(path);
}

TInstanceLock::Outcome TInstanceLock::take(const QString& path) {
    if (fLock->tryLock(0))
        return Outcome::Acquired;
    if (fLock->error() == QLockFile::LockFailedError) {
        if (heldByAnother(*fLock))
            return Outcome::OtherInstance;
        // Unreadable (empty, garbage, a folder), or its holder is gone and QLockFile could not
        // remove it. Of two starts that find the same such lock, one takes it over and the
        // other then finds it held.
        QLockFile guard(path + QStringLiteral(".rmlock"));
        if (guard.tryLock(kTakeOverWaitMs) && !liveHolder(*fLock) && removeDeadLock(path) &&
            fLock->tryLock(0)) {
            qCInfo(lcBoard) << "took over the instance lock" << path << "that nobody held";
            return Outcome::Acquired;
        }
        if (fLock->error() == QLockFile::LockFailedError && heldByAnother(*fLock))
            return Outcome::OtherInstance;
    }
    qCWarning(lcBoard) << "instance lock" << path << "not taken:" << reasonOf(fLock->error())
                       << "- the game runs without it";
    return Outcome::Unlocked;
}

TInstanceLock::~TInstanceLock() = default;

} // namespace tavo
