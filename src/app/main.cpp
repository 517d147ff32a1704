// SPDX-License-Identifier: GPL-3.0-or-later
// Tavo64: start-up. Checks the machine, keeps to one running instance, builds
// the main window and runs the event loop. Reads nothing from the command line.
#include "board/mainwindow.h"
#include "board/startup.h"
#include "board/startupbird.h"

#include "services/services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <memory>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#define TAVO_DISPLAY_SERVER 1 // the window needs an X11 or Wayland display
#endif

namespace {

// Said on stderr, with exit code 1, when there is no screen to show the window on.
// The start script ./run says exactly the same before it builds anything.
constexpr char kNoDisplayMessage[] =
    "Tavo64 braucht eine grafische Sitzung (X11 oder Wayland), hier ist keine Anzeige "
    "erreichbar.\n"
    "Tavo64 needs a graphical session (X11 or Wayland); no display can be reached here.\n";

[[noreturn]] void exitWithoutDisplay() {
    std::fputs(kNoDisplayMessage, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

#ifdef TAVO_DISPLAY_SERVER
// A platform chosen explicitly (offscreen, vnc, ...) or an X11 or Wayland display.
bool hasGraphicalSession() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Without a login session there is no runtime folder, and Qt warns on every look for
// it before falling back to <temp>/runtime-<user>. Prepare that same folder, private
// (0700) as Qt would make it, and point Qt to it. A folder that is not ours to use
// (a symbolic link, another user's) is left to Qt, which refuses it in its own words.
void provideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const passwd* user = getpwuid(geteuid());
    if (!user || !user->pw_name || !*user->pw_name)
        return;
    const QByteArray folder =
        QFile::encodeName(QDir::tempPath()) + QByteArrayLiteral("/runtime-") + user->pw_name;
    if (mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return;
    // Checked and corrected through one handle, so a swapped entry cannot redirect it.
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    const bool usable = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) &&
                        info.st_uid == geteuid() &&
                        ((info.st_mode & 0777) == 0700 || fchmod(fd, 0700) == 0);
    close(fd);
    if (usable)
        qputenv("XDG_RUNTIME_DIR", folder);
}
#endif

// While QApplication opens its platform, a fatal message means no platform plugin
// could open a screen (a display that is set but gone, a platform that is missing):
// Qt's own words advise reinstalling. Its warnings before it still name the cause.
QtMessageHandler g_qtMessageHandler = nullptr;

void platformMessageHandler(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type == QtFatalMsg)
        exitWithoutDisplay();
    if (g_qtMessageHandler)
        g_qtMessageHandler(type, context, message);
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
#ifdef TAVO_DISPLAY_SERVER
    if (!hasGraphicalSession())
        exitWithoutDisplay();
    provideRuntimeFolder();
#endif
    g_qtMessageHandler = qInstallMessageHandler(platformMessageHandler);
    QApplication app(qtArgc, qtArgv);
    qInstallMessageHandler(g_qtMessageHandler);
    QCoreApplication::setApplicationName(QStringLiteral("Tavo64"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVO_APP_ID));

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QString refusal =
        tavo::StartupRefusal(tavo::IsWindows64(), screen ? screen->size() : QSize());

    const tavo::TInstanceLock instance;
    if (instance.anotherInstanceRuns())
        return 0; // end without a word

    if (!refusal.trimmed().isEmpty()) {
        tavo::ShowMessage(tavo::StartupRefusalText(refusal));
        return 0;
    }

    loadGermanTranslations(app);
    // The start-up bird greets while the window is built, and leaves after it.
    std::unique_ptr<tavo::TFrmTavo64> window;
    tavo::GreetWhileBuilding([&window] { window = std::make_unique<tavo::TFrmTavo64>(); });
    window->show();
    return app.exec();
}
