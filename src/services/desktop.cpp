// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes, the shell, window activation, keyboard flushing and waiting.

#include "services/logging.h"
#include "services/services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace tavo {

// ---- Message boxes ------------------------------------------------------------------------

namespace {

// Shared by all message box calls; while a handler is installed it answers instead of any box.
TMessageHandler& messageHandler() {
    static TMessageHandler handler;
    return handler;
}

bool runMessageBox(TMessageKind kind, const QString& text, QWidget* owner) {
    // With a handler set, no box is shown and the handler's answer is returned as is.
    if (const TMessageHandler& handler = messageHandler())
        return handler(kind, text);
    // Without a QApplication no widget can exist, so the text is only logged and the answer is
    // false, which AskYesNo reports as No.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qCWarning(lcServices) << "no widgets to show a message box:" << text;
        return false;
    }
    // A null owner falls back to the active window; when there is none, the box becomes a
    // top-level window of its own.
    if (!owner)
        owner = QApplication::activeWindow();

    QMessageBox box(owner);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setTextFormat(Qt::PlainText); // file names and messages are never markup
    QString shown = text;
    // Texts are written with "\r\n" line breaks; each becomes a single "\n" before display.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setText(shown);

    QAbstractButton* yes = nullptr;
    switch (kind) {
    case TMessageKind::Message:
    case TMessageKind::Info: {
        // Message boxes carry the application's name as title, Info boxes a fixed title and an
        // information icon. Both have one OK button that Enter and Escape press.
        box.setWindowTitle(kind == TMessageKind::Info ? QStringLiteral("Information")
                                                      : GetAppName());
        if (kind == TMessageKind::Info)
            box.setIcon(QMessageBox::Information);
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        break;
    }
    case TMessageKind::YesNo: {
        box.setWindowTitle(QStringLiteral("Bestätigung"));
        box.setIcon(QMessageBox::Question);
        yes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
        // Enter and Escape both choose No, so a stray key never confirms.
        box.setDefaultButton(no);
        box.setEscapeButton(no);
        break;
    }
    }
    box.exec();
    // Only a click on "Ja" gives true. For Message and Info boxes yes stays null, so they give
    // false.
    return yes && box.clickedButton() == yes;
}

} // namespace

TMessageHandler SetMessageHandler(TMessageHandler handler) {
    // Moves the current handler out before installing the new one and hands it back, so the caller
    // can put it back later.
    TMessageHandler previous = std::move(messageHandler());
    messageHandler() = std::move(handler);
    return previous;
}

// Installs the handler for the object's lifetime. Nested scopes restore in reverse order, each
// putting back the handler it replaced.
TScopedMessageHandler::TScopedMessageHandler(TMessageHandler handler)
    : previous_(SetMessageHandler(std::move(handler))) {}

TScopedMessageHandler::~TScopedMessageHandler() {
    SetMessageHandler(std::move(previous_));
}

void ShowMessage(const QString& Text, QWidget* Owner) {
    runMessageBox(TMessageKind::Message, Text, Owner);
}

void ShowInfo(const QString& Text, QWidget* Owner) {
    runMessageBox(TMessageKind::Info, Text, Owner);
}

bool AskYesNo(const QString& Text, QWidget* Owner) {
    return runMessageBox(TMessageKind::YesNo, Text, Owner);
}

// ---- Shell and windows --------------------------------------------------------------------

void TServices::OpenURL(const QString& URL) {
    // fromUserInput also turns bare host names and local paths into URLs; a failure to open is
    // only logged.
    const QUrl url = QUrl::fromUserInput(URL);
    if (!url.isValid() || !QDesktopServices::openUrl(url))
        qCInfo(lcServices) << "could not open" << URL;
}

bool ShellOpen(const QString& FileName, const QString& Parameters) {
    const QFileInfo info(FileName);
    // An executable file is started as a detached process with Parameters split like a command
    // line. Any other existing file or folder goes to the desktop's handler, and Parameters are
    // not used.
    if (info.isFile() && info.isExecutable()) {
        const bool started =
            QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(Parameters));
        if (!started)
            qCWarning(lcServices) << "could not start" << FileName;
        return started;
    }
    if (info.exists())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    qCWarning(lcServices) << "nothing to open at" << FileName;
    return false;
}

bool ForceForegroundWindow(QWidget* Window) {
    if (!Window)
        return false;
    // Works on the top-level window, so passing a child widget activates its dialog or main
    // window.
    QWidget* top = Window->window();
    if (top->isMinimized()) {
        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
        top->show();
    }
    // An already active window needs nothing more. Otherwise the result tells whether the window
    // system really gave it focus, which it may refuse.
    if (top->isActiveWindow())
        return true;
    top->raise();
    top->activateWindow();
    return top->isActiveWindow();
}

// ---- Keyboard flushing --------------------------------------------------------------------

namespace {

// Swallows key events until a marker event has travelled through the posted-event queue a few
// times: by then everything that was waiting at the flush has been delivered (and dropped),
// while keys typed afterwards get through again.
class KeyDropper : public QObject {
public:
    // Parented to the application object, so it is deleted with it. The QPointer then becomes
    // null, and a later call creates a new dropper if an application exists; without one this
    // returns null.
    static KeyDropper* instance() {
        static QPointer<KeyDropper> dropper;
        if (!dropper && QCoreApplication::instance())
            dropper = new KeyDropper(QCoreApplication::instance());
        return dropper;
    }

    void flush() {
        // Each flush starts a new generation, so markers of an earlier flush still queued are
        // ignored. The filter then stays on for the full round count of the newest marker.
        ++generation_;
        if (!active_) {
            // A filter on the application object sees events for every object before they are
            // delivered.
            QCoreApplication::instance()->installEventFilter(this);
            active_ = true;
        }
        QCoreApplication::postEvent(this, new Marker(generation_, kRounds));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            // While installed, the filter drops key presses, releases and shortcut checks; other
            // events pass.
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

    void customEvent(QEvent* event) override {
        if (event->type() != Marker::kType)
            return;
        const auto* marker = static_cast<Marker*>(event);
        if (marker->generation != generation_)
            return; // a later flush has its own marker on the way
        // With kRounds 3, the marker posted by flush arrives with 3 rounds left and is reposted
        // with 2, then 1. Only on that third delivery is the filter removed.
        if (marker->roundsLeft > 1) {
            QCoreApplication::postEvent(this, new Marker(generation_, marker->roundsLeft - 1));
            return;
        }
        QCoreApplication::instance()->removeEventFilter(this);
        active_ = false;
    }

private:
    using QObject::QObject;

    static constexpr int kRounds = 3;

    struct Marker : QEvent {
        // A type of its own lets customEvent tell markers apart from other custom events.
        static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 0x7A0);
        Marker(quint64 g, int rounds) : QEvent(kType), generation(g), roundsLeft(rounds) {}
        quint64 generation;
        int roundsLeft;
    };

    quint64 generation_ = 0;
    bool active_ = false;
};

} // namespace

void FlushKeyboardInput() {
    KeyDropper* dropper = KeyDropper::instance();
    // Without an application object there is nothing to flush.
    if (!dropper)
        return;
    // Key events already in Qt's posted queue are removed outright. The dropper then swallows
    // those still coming in until its marker has gone round.
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyPress);
    QCoreApplication::removePostedEvents(nullptr, QEvent::KeyRelease);
    QCoreApplication::removePostedEvents(nullptr, QEvent::ShortcutOverride);
    dropper->flush();
}

// ---- Waiting ------------------------------------------------------------------------------

void Delay(int Milliseconds) {
    QCoreApplication* app = QCoreApplication::instance();
    // Nothing to wait for: no event is dispatched, so no handler runs inside a zero wait.
    if (Milliseconds <= 0 || !app || QCoreApplication::closingDown())
        return;
    // A nested loop started after the application was told to quit returns at once, and one
    // that runs when it is told to quit ends with it.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // A precise timer keeps short waits close to the requested length.
    timer.setTimerType(Qt::PreciseTimer);
    // The wait ends at the timeout or when the application starts quitting, whichever comes first.
    // Events, user input included, are dispatched meanwhile.
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    timer.start(Milliseconds);
    loop.exec();
}

} // namespace tavo
