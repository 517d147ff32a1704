#include "startup.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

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

TInstanceLock::TInstanceLock(const QString& path) : fLock(std::make_unique<QLockFile>(path)) {
    // Never stale by age: a game may run for days. A dead owner still makes it stale.
    fLock->setStaleLockTime(0);
    fAcquired = fLock->tryLock(0);
}

TInstanceLock::~TInstanceLock() = default;

} // namespace tavo
