// SPDX-License-Identifier: GPL-3.0-or-later
// The name entry dialog: its parts, headings, answers by keys and buttons, an unknown
// parameter, where it appears, and moving it by mouse. Real widgets, real key and mouse events.

#include "services/eingabeform.h"
#include "services/glassbutton.h"
#include "services/gradientpanel.h"
#include "services/leaderboard.h"
#include "services/services.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tavo;

namespace {

// Runs `inspect` on the name dialog once it is up (it answers the dialog), then returns what
// GetEingabewert returned.
QString runDialog(const QString& p1, const QString& p2, QWidget* mainWindow,
                  const std::function<void(TEingabeForm*)>& inspect) {
    // Records whether the dialog was found, so a dialog that never came up is reported.
    bool seen = false;
    // The timer fires inside the modal loop of GetEingabewert, so it must be started before that
    // blocking call.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TEingabeForm*>(QApplication::activeModalWidget());
        if (!form) {
            QWARN("no name dialog came up");
            return;
        }
        seen = true;
        inspect(form);
    });
    // Returns only after `inspect` has closed the dialog; its result is the answer passed back.
    const QString answer = TEingabeForm::GetEingabewert(p1, p2, mainWindow);
    if (!seen)
        QWARN("the dialog was not inspected");
    return answer;
}

} // namespace

class TestEingabeForm : public QObject {
    Q_OBJECT

private slots:
    void parts_data();
    void parts();
    void headings_data();
    void headings();
    void answers_data();
    void answers();
    void unknownParameterIsReportedAndCancels();
    void centredOnMainWindowOrScreen();
    void movedByEitherButton_data();
    void movedByEitherButton();
    void leaderboardAsksThroughTheDialog();
};

// Each row gives a child's object name, its geometry inside the form and, for buttons, its text.
void TestEingabeForm::parts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addRow("heading") << "lb_hs" << QRect(3, 0, 278, 44) << QString();
    QTest::addRow("edit box") << "edt_name" << QRect(30, 40, 216, 24) << QString();
    QTest::addRow("ok") << "btn_ok" << QRect(32, 82, 75, 25) << "ok";
    QTest::addRow("Abbruch") << "btn_cancel" << QRect(176, 82, 75, 25) << "Abbruch";
    QTest::addRow("gradient") << "Shader0" << QRect(0, 0, 284, 169) << QString();
}

void TestEingabeForm::parts() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    // Constructed without being shown; size, flags and child geometries are expected to be fixed
    // by construction.
    TEingabeForm form;
    QCOMPARE(form.size(), QSize(284, 169));
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    auto* part = form.findChild<QWidget*>(name);
    QVERIFY(part);
    QCOMPARE(part->geometry(), geometry);
    // Only buttons compare their text; the other rows carry an empty one.
    if (auto* button = qobject_cast<QAbstractButton*>(part))
        QCOMPARE(button->text(), text);
    // The gradient's colours and step count are checked in every row, whichever part the row
    // names.
    QCOMPARE(form.Shader0->StartColor(), QColor(0xD1, 0xE1, 0xFA));
    QCOMPARE(form.Shader0->EndColor(), QColor(0x33, 0x5E, 0xA8));
    QCOMPARE(form.Shader0->Steps(), 100);
}

void TestEingabeForm::headings_data() {
    QTest::addColumn<QString>("p1");
    QTest::addColumn<QString>("p2");
    QTest::addColumn<QString>("heading");
    // The parameter is matched ignoring case and surrounding blanks; a score is put into the first
    // line, and a blank score gives the variant without one.
    QTest::addRow("score given")
        << "PUNKTE"
        << "1250 Punkten"
        << "Du kannst dich mit 1250 Punkten\nin die Bestenliste eintragen!";
    QTest::addRow("any case, blanks around") << " punkte "
                                             << "800 Punkten"
                                             << "Du kannst dich mit 800 Punkten\n"
                                                "in die Bestenliste eintragen!";
    QTest::addRow("no score") << "PUNKTE"
                              << "  "
                              << "Du kannst dich in die\nBestenliste eintragen!";
}

void TestEingabeForm::headings() {
    QFETCH(QString, p1);
    QFETCH(QString, p2);
    QFETCH(QString, heading);
    QString seenHeading;
    QString focused;
    int maxLength = 0;
    runDialog(p1, p2, nullptr, [&](TEingabeForm* form) {
        seenHeading = form->lb_hs->text();
        // Waits for activation first, since the focus widget may not be set before the dialog is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(form));
        if (QWidget* focus = QApplication::focusWidget())
            focused = focus->objectName();
        maxLength = form->edt_name->maxLength();
        QVERIFY(form->lb_1->text().isEmpty());
        QVERIFY(form->edt_name->isVisible());
        QCOMPARE(form->edt_name->echoMode(), QLineEdit::Normal);
        // Calling the cancel handler directly closes the dialog so runDialog returns.
        form->btn_cancelClick();
    });
    QCOMPARE(seenHeading, heading);
    QCOMPARE(focused, QStringLiteral("edt_name"));
    // The limit of 12 is also what cuts the 16 letters of the "at most 12 characters" row to 12.
    QCOMPARE(maxLength, 12);
}

void TestEingabeForm::answers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer");
    QTest::addRow("Enter") << "Anna"
                           << "Enter"
                           << "Anna";
    QTest::addRow("keypad Enter") << "Anna"
                                  << "keypad Enter"
                                  << "Anna";
    QTest::addRow("ok clicked, trimmed") << "  Max Muster "
                                         << "ok"
                                         << "Max Muster";
    QTest::addRow("at most 12 characters") << "ABCDEFGHIJKLMNOP"
                                           << "Enter"
                                           << "ABCDEFGHIJKL";
    // Enter must still accept the name even while the cancel button has the focus.
    QTest::addRow("Enter while Abbruch has the focus") << "Anna"
                                                       << "Enter on Abbruch"
                                                       << "Anna";
    QTest::addRow("Esc") << "Anna"
                         << "Esc"
                         << "";
    QTest::addRow("Abbruch clicked") << "Anna"
                                     << "Abbruch"
                                     << "";
    // Blanks only are trimmed to nothing, which gives the same empty answer as cancelling.
    QTest::addRow("only blanks") << "   "
                                 << "Enter"
                                 << "";
}

void TestEingabeForm::answers() {
    QFETCH(QString, typed);
    QFETCH(QString, action);
    QFETCH(QString, answer);
    const QString result = runDialog(
        QStringLiteral("PUNKTE"), QStringLiteral("1000 Punkten"), nullptr, [&](TEingabeForm* form) {
            // Typed as real key presses, so the edit box's length limit applies to them.
            QTest::keyClicks(form->edt_name, typed);
            if (action == QLatin1String("Enter")) {
                QTest::keyClick(form->edt_name, Qt::Key_Return);
            } else if (action == QLatin1String("keypad Enter")) {
                // Key_Enter with the keypad modifier is the keypad key, distinct from Return.
                QTest::keyClick(form->edt_name, Qt::Key_Enter, Qt::KeypadModifier);
            } else if (action == QLatin1String("Enter on Abbruch")) {
                form->btn_cancel->setFocus();
                QTest::keyClick(form->btn_cancel, Qt::Key_Return);
            } else if (action == QLatin1String("Esc")) {
                QTest::keyClick(form->edt_name, Qt::Key_Escape);
            } else if (action == QLatin1String("ok")) {
                QTest::mouseClick(form->btn_ok, Qt::LeftButton);
            } else {
                QTest::mouseClick(form->btn_cancel, Qt::LeftButton);
            }
        });
    QCOMPARE(result, answer);
    // Whatever the row, no modal widget may remain once the dialog has answered.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestEingabeForm::unknownParameterIsReportedAndCancels() {
    QStringList messages;
    // The handler collects Info texts and replaces the real box, so the report does not block the
    // test.
    TScopedMessageHandler handler([&messages](TMessageKind kind, const QString& text) {
        if (kind == TMessageKind::Info)
            messages << text;
        return false;
    });
    QString heading;
    // Nobody closes the dialog here: with an unknown parameter it is expected to report and cancel
    // by itself; this only reads the heading if the dialog is up.
    QTimer::singleShot(0, [&heading] {
        if (auto* form = qobject_cast<TEingabeForm*>(QApplication::activeModalWidget()))
            heading = form->lb_hs->text();
    });
    // "NAME" is not a known parameter, so the answer must be empty.
    QCOMPARE(TEingabeForm::GetEingabewert(QStringLiteral("NAME"), QStringLiteral("x")), QString());
    QCOMPARE(messages, QStringList{QStringLiteral("Ungültiger Parameter!")});
    QCOMPARE(heading, QStringLiteral("Eintrag in die Bestenliste\nBitte den Namen eingeben!"));
}

void TestEingabeForm::centredOnMainWindowOrScreen() {
    QWidget main;
    // The dialog's centre must lie within 2 pixels, counted as Manhattan length, of the main
    // window's centre, allowing for rounding when sizes are halved.
    main.setGeometry(40, 30, 600, 400);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QPoint centre;
    runDialog(QStringLiteral("PUNKTE"), QString(), &main, [&](TEingabeForm* form) {
        centre = form->frameGeometry().center();
        form->btn_cancelClick();
    });
    QVERIFY((centre - main.frameGeometry().center()).manhattanLength() <= 2);

    // With the main window hidden, the dialog is expected to centre on the primary screen instead.
    main.hide();
    runDialog(QStringLiteral("PUNKTE"), QString(), &main, [&](TEingabeForm* form) {
        centre = form->frameGeometry().center();
        form->btn_cancelClick();
    });
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    QVERIFY2((centre - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(centre.x()).arg(centre.y())));
}

// Heading and gradient move the dialog with either the left or the right button; only the left
// shows the four-way cursor, and the edit box or middle button moves nothing.
void TestEingabeForm::movedByEitherButton_data() {
    QTest::addColumn<QString>("handle");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<bool>("sizeAllCursor");
    QTest::addRow("heading, left") << "lb_hs" << Qt::LeftButton << true << true;
    QTest::addRow("heading, right") << "lb_hs" << Qt::RightButton << true << false;
    QTest::addRow("gradient, left") << "Shader0" << Qt::LeftButton << true << true;
    QTest::addRow("gradient, right") << "Shader0" << Qt::RightButton << true << false;
    QTest::addRow("edit box does not move it") << "edt_name" << Qt::LeftButton << false << false;
    QTest::addRow("middle button does not move it")
        << "lb_hs" << Qt::MiddleButton << false << false;
}

void TestEingabeForm::movedByEitherButton() {
    QFETCH(QString, handle);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, moves);
    QFETCH(bool, sizeAllCursor);
    TEingabeForm form;
    // Shown directly rather than through GetEingabewert, so the parameter is set on the field
    // here.
    form.FParameter = QStringLiteral("PUNKTE");
    form.move(100, 100);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* part = form.findChild<QWidget*>(handle);
    QVERIFY(part);
    const QPoint start = form.pos();
    // A point of the handle that no control covers.
    const QPoint grip = handle == QLatin1String("Shader0") ? QPoint(10, 150) : QPoint(8, 8);

    QTest::mousePress(part, button, {}, grip);
    // A drag by (50,20) must move the form by exactly that offset.
    QTest::mouseMove(part, grip + QPoint(50, 20));
    // The cursor is sampled during the drag, before the release that must remove it.
    const bool cursorDuringMove = QApplication::overrideCursor() &&
                                  QApplication::overrideCursor()->shape() == Qt::SizeAllCursor;
    QTest::mouseRelease(part, button, {}, grip);
    QCOMPARE(form.pos(), moves ? start + QPoint(50, 20) : start);
    QCOMPARE(cursorDuringMove, sizeAllCursor);
    QVERIFY(!QApplication::overrideCursor());
}

void TestEingabeForm::leaderboardAsksThroughTheDialog() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Settings in INI format and user scope go to the temporary folder, so the entry is written
    // there.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QWidget main;
    main.setGeometry(60, 50, 834, 620);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TLeaderboard board(&main);
    // A fixed day, so the date in the stored entry is known in advance.
    board.setToday([] { return QDate(2025, 12, 11); });
    board.ShowLeaderboard();

    QString heading;
    QPoint centre;
    // Reads the dialog while it is up, then answers it with "Anna" and Enter.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TEingabeForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        heading = form->lb_hs->text();
        centre = form->frameGeometry().center();
        QTest::keyClicks(form->edt_name, QStringLiteral("Anna"));
        QTest::keyClick(form->edt_name, Qt::Key_Return);
    });
    // Must ask through the name dialog with the score in its heading, centred on the main window,
    // and report the entry as made.
    QVERIFY(board.OfferLeaderboardEntry(1250));
    QCOMPARE(heading,
             QStringLiteral("Du kannst dich mit 1250 Punkten\nin die Bestenliste eintragen!"));
    QVERIFY((centre - main.frameGeometry().center()).manhattanLength() <= 2);
    // The stored value and the label text are compared as whole strings, each starting with the
    // new entry.
    QCOMPARE(ReadLeaderboardValue(), QStringLiteral("1250;Anna;11.12.2025\r\n#0;;#0;;#"));
    QCOMPARE(board.labels().lb_bester, QStringLiteral("Bestenliste:\r\nName:\r\nAnna\r\n\r\n"));
    QVERIFY(board.deleteButtonVisible());
}

QTEST_MAIN(TestEingabeForm)
#include "tst_eingabeform.moc"
