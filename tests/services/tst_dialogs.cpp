// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes (real ones and replaced ones), opening addresses and programs, activation.

#include "services/services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>

using namespace tavo;

namespace {

// Holds what inspectNextBox read off a message box while it was still open, so the test can
// compare it after the blocking call has returned.
struct SeenBox {
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
    bool staysOnTop = false;
    QWidget* parent = nullptr;
};

// Looks at the modal box once it is up, records it and lets `answer` close it.
void inspectNextBox(SeenBox& seen, std::function<void(QMessageBox*)> answer) {
    // A zero-delay timer runs only once an event loop turns, here the modal loop of the box under
    // test, so this must be called before that blocking call; `seen` is captured by reference and
    // must outlive it.
    QTimer::singleShot(0, [&seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no modal box up, nothing is recorded and `answer` is not called, so the test's
        // later comparisons against the empty fields fail.
        if (!box) {
            QWARN("no message box came up");
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        // Texts are recorded in the box's own button order; the tests check count and membership,
        // and order only where there is a single button.
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        // A box without a default button records an empty string.
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen.parent = box->parentWidget();
        answer(box);
    });
}

// Returns null when no button has this text; askYesNoAnswers clicks the result directly, so its
// rows must name buttons that exist.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text) {
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

// Registered with QDesktopServices as the handler of a scheme; the slot is then found by its name
// "open", so it has to stay a slot taking a QUrl.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void askYesNoAnswers_data();
    void askYesNoAnswers();
    void showInfoHasOneOkButton();
    void boxShowsTextPlain();
    void handlerReplacesBoxes();

    void openUrlUsesDesktopHandler();
    void shellOpenStartsProgramWithParameters();
    void shellOpenOfNothingFails();
    void forceForegroundRestoresAndActivates();
};

// Each row names how the box is closed and what AskYesNo must return; Enter and Escape must both
// end as "Nein", that is false.
void TestDialogs::askYesNoAnswers_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("expected");
    QTest::addRow("Ja clicked") << "Ja" << true;
    QTest::addRow("Nein clicked") << "Nein" << false;
    QTest::addRow("Enter takes the default Nein") << "Enter" << false;
    QTest::addRow("Escape means Nein") << "Escape" << false;
}

void TestDialogs::askYesNoAnswers() {
    QFETCH(QString, action);
    QFETCH(bool, expected);
    // A shown owner lets the test check that the box is parented to the widget passed in.
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    SeenBox seen;
    inspectNextBox(seen, [action](QMessageBox* box) {
        if (action == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (action == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            buttonNamed(box, action)->click();
    });
    // Blocks until the queued inspection closes the box, so every field compared below was read
    // while the box was still up.
    QCOMPARE(AskYesNo(QStringLiteral("Neues Spiel beginnen?"), &owner), expected);
    QCOMPARE(seen.text, QStringLiteral("Neues Spiel beginnen?"));
    QCOMPARE(seen.buttons.size(), 2);
    QVERIFY(seen.buttons.contains(QStringLiteral("Ja")));
    QVERIFY(seen.buttons.contains(QStringLiteral("Nein")));
    QCOMPARE(seen.defaultButton, QStringLiteral("Nein"));
    QVERIFY(seen.staysOnTop);
    QCOMPARE(seen.parent, &owner);
}

void TestDialogs::showInfoHasOneOkButton() {
    SeenBox seen;
    // Escape closes this one-button box; only the recorded fields are checked.
    inspectNextBox(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    ShowInfo(QStringLiteral("Kein Zug mehr möglich."));
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen.defaultButton, QStringLiteral("OK"));
    QCOMPARE(seen.text, QStringLiteral("Kein Zug mehr möglich."));
    QVERIFY(seen.staysOnTop);
}

void TestDialogs::boxShowsTextPlain() {
    // Line breaks are CR LF in the program's texts; angle brackets are no markup.
    SeenBox seen;
    // Started before inspectNextBox's timer so that it reads the format while the box is still
    // open, before the other handler closes it.
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            format = box->textFormat();
    });
    inspectNextBox(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    ShowMessage(QStringLiteral("<b>Datei</b>\r\nfehlt"));
    // The CR LF pair is expected to arrive as a single line feed, and the tags stay literal
    // because the format must be plain text.
    QCOMPARE(seen.text, QStringLiteral("<b>Datei</b>\nfehlt"));
    QCOMPARE(format, Qt::PlainText);
}

void TestDialogs::handlerReplacesBoxes() {
    QList<QPair<TMessageKind, QString>> asked;
    {
        // While this handler lives, each message call goes to it instead of a box, and its return
        // value is the answer: true only for yes/no questions.
        TScopedMessageHandler handler([&](TMessageKind kind, const QString& text) {
            asked << qMakePair(kind, text);
            return kind == TMessageKind::YesNo;
        });
        QVERIFY(AskYesNo(QStringLiteral("Frage")));
        ShowInfo(QStringLiteral("Info"));
        ShowMessage(QStringLiteral("Meldung"));
        {
            // The inner handler takes over for its scope only; once it ends, the outer one answers
            // again, as the next call checks.
            TScopedMessageHandler inner([](TMessageKind, const QString&) { return false; });
            QVERIFY(!AskYesNo(QStringLiteral("innen")));
        }
        QVERIFY(AskYesNo(QStringLiteral("wieder außen")));
    }
    // Four, not five: the question asked under the inner handler never reached the outer one.
    QCOMPARE(asked.size(), 4);
    QCOMPARE(asked[0], qMakePair(TMessageKind::YesNo, QStringLiteral("Frage")));
    QCOMPARE(asked[1], qMakePair(TMessageKind::Info, QStringLiteral("Info")));
    QCOMPARE(asked[2], qMakePair(TMessageKind::Message, QStringLiteral("Meldung")));
    // The handler is gone again: a real box comes up.
    SeenBox seen;
    inspectNextBox(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    QVERIFY(!AskYesNo(QStringLiteral("echt")));
    QCOMPARE(seen.text, QStringLiteral("echt"));
}

void TestDialogs::openUrlUsesDesktopHandler() {
    UrlCatcher catcher;
    // Routes the test scheme to the catcher, so OpenURL is checked without starting anything; the
    // handler is removed at once, and the URL must already have arrived when the call returns.
    QDesktopServices::setUrlHandler(QStringLiteral("tavotest"), &catcher, "open");
    TServices::OpenURL(QStringLiteral("tavotest://example/hilfe?seite=2"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("tavotest"));
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("tavotest://example/hilfe?seite=2"))});
}

void TestDialogs::shellOpenStartsProgramWithParameters() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("starter.sh"));
    const QString marker = dir.filePath(QStringLiteral("marker.txt"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script writes each argument on its own line into a file named by its first argument, via
    // a .tmp file renamed at the end, so the marker appears only when complete.
    file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$1.tmp\"\n"
               "mv \"$1.tmp\" \"$1\"\n");
    file.close();
    // Owner execute permission lets the script be started as a program.
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    // All parameters come as one string; quoted parts must arrive as single arguments, so "zwei
    // Worte" becomes one line of the marker.
    QVERIFY(ShellOpen(script, QStringLiteral("\"%1\" \"zwei Worte\" drei").arg(marker)));
    QTRY_VERIFY(QFile::exists(marker));
    QFile out(marker);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(out.readAll()), marker + "\nzwei Worte\ndrei\n");
}

void TestDialogs::shellOpenOfNothingFails() {
    QTemporaryDir dir;
    // Both a missing file and an empty name must report failure.
    QVERIFY(!ShellOpen(dir.filePath(QStringLiteral("fehlt.exe"))));
    QVERIFY(!ShellOpen(QString()));
}

void TestDialogs::forceForegroundRestoresAndActivates() {
    QVERIFY(!ForceForegroundWindow(nullptr));
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    second.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&second));

    // The window is minimized first so the call has to restore it as well as activate it.
    first.showMinimized();
    QTRY_VERIFY(first.isMinimized());
    ForceForegroundWindow(&first);
    QVERIFY(!first.isMinimized());
    QTRY_VERIFY(first.isActiveWindow());
    // Already in front: nothing to do, and it says so.
    QVERIFY(ForceForegroundWindow(&first));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
