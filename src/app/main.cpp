// Tavo64: start-up. Checks the machine, keeps to one running instance, builds
// the main window and runs the event loop. Reads nothing from the command line.
#include "board/mainwindow.h"
#include "board/startup.h"

#include "services/services.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

namespace {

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
    QCoreApplication::setApplicationName(QStringLiteral("Tavo64"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVO_APP_ID));

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QString refusal =
        tavo::StartupRefusal(tavo::IsWindows64(), screen ? screen->size() : QSize());

    const tavo::TInstanceLock instance;
    if (!instance.acquired())
        return 0; // another instance runs: end without a word

    if (!refusal.trimmed().isEmpty()) {
        tavo::ShowMessage(tavo::StartupRefusalText(refusal));
        return 0;
    }

    loadGermanTranslations(app);
    // The start-up bird greets here ("Hallo", then the system information and
    // "Bitte warten!") once it exists, and leaves after the window is built.
    tavo::TFrmTavo64 window;
    window.show();
    return app.exec();
}
