// Tavo64: start-up. Checks the machine, keeps to one running instance, builds
// the main window and runs the event loop. Reads nothing from the command line.
#include "board/mainwindow.h"

#include "services/services.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTranslator>

namespace {

// Why the program cannot run here; empty when everything is met.
QString refusalMessage() {
    if (!tavo::IsWindows64())
        return QStringLiteral("Diese Anwendung erfordert mindestens eine Windowsversion 64 Bit!");
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    if (size.width() < 800 || size.height() < 600)
        return QStringLiteral("Sie benötigen eine Bildschirmauflösung \r\nvon mindestens 800 x "
                              "600 Bildpunkten!\r\nBitte ändern Sie diese in den Einstellungen "
                              "der Systemsteuerung!");
    return QString();
}

// The lock that keeps a second instance away, named after the main window's class.
QString instanceLockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/TFrmTavo64.lock");
}

// Qt's own dialogs in German.
void loadGermanTranslations(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

int main(int argc, char* argv[]) {
    // Only the program's own name reaches Qt: no option changes the game.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qtArgc, qtArgv);

    const QString refusal = refusalMessage();

    QLockFile instance(instanceLockPath());
    instance.setStaleLockTime(0); // a running game holds it however long it runs
    if (!instance.tryLock(0))
        return 0; // another instance runs: end without a word

    if (!refusal.trimmed().isEmpty()) {
        tavo::ShowMessage(QStringLiteral("Programm wird nicht ausgeführt.\r\n\r\n") + refusal);
        return 0;
    }

    loadGermanTranslations(app);
    // The start-up bird greets here ("Hallo", then the system information and
    // "Bitte warten!") once it exists, and leaves after the window is built.
    QCoreApplication::setApplicationName(QStringLiteral("Tavo64"));
    tavo::TFrmTavo64 window;
    window.show();
    return app.exec();
}
