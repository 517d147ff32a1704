// SPDX-License-Identifier: GPL-3.0-or-later
// The internet update in the game: the update window's progress and cancel, the quiet check at
// start, the internet button, and the whole update from a click to the started program, against
// a site on the loopback address signed with a key made for the run.

#include "updatefixture.h"

#include "board/headerbar.h"
#include "board/internetupdate.h"
#include "board/mainwindow.h"
#include "board/multimediatimer.h"
#include "windowfixture.h"

#include "engine/random.h"
#include "services/downloadjob.h"
#include "services/gamesettings.h"
#include "services/gradientpanel.h"
#include "services/services.h"
#include "services/settingsstore.h"
#include "services/updatechecker.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavo;
using namespace tavo::test;

namespace {

using Image = THeaderBar::Image;
// Tests the game's internet update against an UpdateSite served on the loopback address, whose
// answers for the version file and the program each test sets on its own. Before every test init
// clears the stored settings, builds a fresh site and empties the download folder. A scoped
// message handler records every message box and answers it with answerYes_, and the connectivity
// probe reports connected_. The window tests build TForm_InternetUpdate or cDownloadStatusCallback
// directly from siteFor. The game tests configure the site, open the main window, let the quiet
// start check end through settleStart, then click and check the messages, the download folder and
// the site's requests.
const QString kOwnVersion = GetAppVersion();
// The running program's version as a number; versionFile(kOwn + 1, ...) offers one above it, which
// the quiet check shows as newer, and kOwn itself counts as not newer.
const int kOwn = VersionNumber(kOwnVersion);

// Lists files only, not subfolders; after a refused or cancelled update the tests expect this list
// to be empty, and init removes the whole folder first so only this test's downloads count.
QStringList downloadFolderFiles() {
    return QDir(UpdateDownloadFolder()).entryList(QDir::Files);
}

// Repeats one comment line until the body reaches at least 200 KiB, so a Slow answer can deliver
// half of it and then stall; the shebang line lets verifiedProgramIsStarted append a shell command
// that really runs.
QByteArray programBody() {
    QByteArray body = "#!/bin/sh\n";
    while (body.size() < 200 * 1024)
        body += "# padding so that the program arrives in several pieces\n";
    return body;
}

// One message box as the handler saw it; kind tells the yes/no question to start the installation
// apart from a plain information box.
struct Message {
    TMessageKind kind;
    QString text;
};

} // namespace

// Every test gets a new site and message handler from init, and cleanup destroys the window before
// both.
class TestInternetUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // The update window on its own.
    void windowLook();
    void progressDisplay_data();
    void progressDisplay();
    void escapeRule_data();
    void escapeRule();
    void cancelButtonStopsAStalledDownload();

    // In the game.
    void quietCheck_data();
    void quietCheck();
    void foundVersionStaysSignalled();
    void firstDealDoesNotWaitForTheSite();
    void verifiedProgramIsStarted();
    void answeredNoDeletesTheProgram();
    void refusedUpdates_data();
    void refusedUpdates();
    void secondClickWhileRunningDoesNothing();
    void nothingAskedWithoutSiteOrConnection_data();
    void nothingAskedWithoutSiteOrConnection();

private:
    // Builds the site straight from the test fixtures, bypassing the stored game settings, for
    // tests that drive the update window on its own; timeoutMs is the time limit handed to the
    // download.
    TUpdateSite siteFor(int timeoutMs) const;
    // The site's version file offering 9.0.0.0 for `program`, signed by `signer`.
    void offer(const QByteArray& program, const TestKey& signer);
    // Stores the base address and the public key in the game settings, where an opened window
    // reads them; a failed QVERIFY here returns only from this helper, not from the test.
    void configure(const QString& base);
    TFrmTavo64& open();
    // Waits for the quiet check of the start to end, then stops the header timer.
    void settleStart();
    // Returns the first visible update form, or nullptr; a form that exists but is not shown is
    // skipped.
    TForm_InternetUpdate* runningForm() const;
    void clickInternet();
    QStringList messageTexts() const;

    // The key whose public half the game is configured with; a version file signed by any other
    // TestKey must be refused.
    TestKey key_;
    // When it is null the site serves plain HTTP and no extra certificate is trusted.
    const TestCertificate certificate_;
    // Replaced in init, so answers and recorded requests never carry over from one test to the
    // next.
    std::unique_ptr<UpdateSite> server_;
    std::unique_ptr<TFrmTavo64> window_;
    std::unique_ptr<TScopedMessageHandler> handler_;
    // Every box text in the order shown; cleared in init.
    QList<Message> messages_;
    // Read anew for each box, so a test may set it any time after init; false declines the
    // question to start the installation.
    bool answerYes_ = false;
    // The probe installed in initTestCase returns this, so tests change connectivity only by
    // setting it.
    bool connected_ = true;
    // Holds the marker files the downloaded scripts write to prove they were started.
    QTemporaryDir dir_;
};

void TestInternetUpdate::initTestCase() {
    // The probe captures this, and the test object lives for the whole run.
    SetConnectivityProbe([this] { return connected_; });
    QVERIFY(dir_.isValid());
    // The site speaks HTTPS as a real one does, with a certificate the test trusts; without
    // the openssl tool it falls back to plain HTTP on the loopback address.
    if (certificate_.isNull())
        qWarning("no certificate could be made: the update site speaks plain HTTP");
    else
        SetExtraTrustedCertificates({certificate_.certificate});
}

void TestInternetUpdate::cleanupTestCase() {
    // Takes back the certificate trusted in initTestCase.
    SetExtraTrustedCertificates({});
}

void TestInternetUpdate::init() {
    test::clearStoredSettings();
    server_ = std::make_unique<UpdateSite>(certificate_.isNull() ? nullptr : &certificate_);
    // Empties the download folder so downloadFolderFiles sees only what this test leaves behind.
    QDir(UpdateDownloadFolder()).removeRecursively();
    messages_.clear();
    answerYes_ = false;
    connected_ = true;
    // Every box is recorded and answered without showing anything; the returned answerYes_ is the
    // answer to a yes/no question.
    handler_ =
        std::make_unique<TScopedMessageHandler>([this](TMessageKind kind, const QString& text) {
            messages_ << Message{kind, text};
            return answerYes_;
        });
}

void TestInternetUpdate::cleanup() {
    // The window goes first, while the message handler and the site it may still use still exist.
    window_.reset();
    handler_.reset();
    server_.reset();
}

TUpdateSite TestInternetUpdate::siteFor(int timeoutMs) const {
    TUpdateSite site;
    site.base = server_->base();
    site.publicKey = key_.publicKey();
    site.timeoutMs = timeoutMs;
    return site;
}

void TestInternetUpdate::offer(const QByteArray& program, const TestKey& signer) {
    // The signature covers exactly these program bytes, so a program changed afterwards fails
    // verification; tests that need a Slow program replace server_->program after this call and
    // keep the signed version file.
    server_->version =
        SiteAnswer::ok(versionFile(kOwn + 1, QStringLiteral("9.0.0.0"), signer.sign(program)));
    server_->program = SiteAnswer::ok(program);
}

void TestInternetUpdate::configure(const QString& base) {
    GameSettings settings;
    QVERIFY(settings.setUpdateBase(base));
    QVERIFY(settings.setUpdateKey(key_.publicKeyBase64()));
}

TFrmTavo64& TestInternetUpdate::open() {
    // Kept in window_ so cleanup destroys it; 14 is the seed passed to openWindow.
    window_ = test::openWindow(14);
    return *window_;
}

void TestInternetUpdate::settleStart() {
    // The quiet start check runs in a TForm_InternetUpdate child, so the start is over once none
    // is left; waits at most 10 s.
    QVERIFY(QTest::qWaitFor(
        [this] { return window_->findChildren<TForm_InternetUpdate*>().isEmpty(); }, 10000));
    // Disables the header timer t_kopf so its ticks cannot overwrite the internet marker that
    // quietCheck reads afterwards.
    window_->findChild<TCKMultimediaTimer*>(QStringLiteral("t_kopf"))->setEnabled(false);
}

TForm_InternetUpdate* TestInternetUpdate::runningForm() const {
    for (TForm_InternetUpdate* form : window_->findChildren<TForm_InternetUpdate*>())
        if (form->isVisible())
            return form;
    return nullptr;
}

void TestInternetUpdate::clickInternet() {
    // A real left click on the header's internet switch, the way a player starts the update.
    QTest::mouseClick(window_->header()->switchButton(THeaderBar::Switch::Internet),
                      Qt::LeftButton);
}

// Keeps only the texts, so a whole list of messages can be compared at once.
QStringList TestInternetUpdate::messageTexts() const {
    QStringList texts;
    for (const Message& m : messages_)
        texts << m.text;
    return texts;
}

// ---- The update window --------------------------------------------------------------------

void TestInternetUpdate::windowLook() {
    // A 1000 ms time limit and the folder name spiele, the one that appears in the download path
    // /downloads/spiele/.
    TForm_InternetUpdate form(siteFor(1000), QStringLiteral("spiele"));
    QCOMPARE(form.size(), QSize(295, 155));
    QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // windowOpacity is a qreal, so it is scaled back to 0–255 and rounded before being compared
    // with 240.
    QCOMPARE(qRound(form.windowOpacity() * 255), 240);
    QCOMPARE(form.windowTitle(), QStringLiteral("Internetupdate"));
    auto* panel = form.findChild<TGradientPanel*>(QStringLiteral("PanUpdate"));
    QVERIFY(panel);
    QCOMPARE(panel->geometry(), form.rect());
    QCOMPARE(panel->StartColor(), QColor(0xD1, 0xE1, 0xFA));
    QCOMPARE(panel->EndColor(), QColor(0x33, 0x5F, 0xA8));
    QCOMPARE(form.updateLabel()->text(), QStringLiteral("Internetupdate"));
    QCOMPARE(form.updateLabel()->geometry(), QRect(5, 29, 281, 57));
    auto* cancel = form.findChild<QAbstractButton*>(QStringLiteral("btn_cancel"));
    QCOMPARE(cancel->text(), QStringLiteral("Abbrechen (ESC)"));
    QCOMPARE(cancel->geometry(), QRect(93, 91, 113, 25));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The cancel button stays hidden until a download runs; cancelButtonStopsAStalledDownload
    // waits for it to show.
    QVERIFY(!cancel->isVisible());
    QCOMPARE(form.updateLabel()->palette().color(QPalette::WindowText), QColor(0x33, 0x5F, 0xA8));
}

// The status rounds received × 100 / total to the nearest percent: 1 of 3 shows 33 % and 2 of 3
// shows 67 %. 300 MiB of 300 MiB, whose product with 100 exceeds the int range, still shows 100 %.
// An unknown or zero total shows "Status:" with no number and sets the bar's maximum to 0.
void TestInternetUpdate::progressDisplay_data() {
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("maximum"); // 0: the bar runs without a percentage
    QTest::addRow("42 of 100") << qint64(42) << qint64(100) << false << "Status: 42 %" << 42 << 100;
    QTest::addRow("rounded down") << qint64(1) << qint64(3) << false << "Status: 33 %" << 33 << 100;
    QTest::addRow("rounded up") << qint64(2) << qint64(3) << false << "Status: 67 %" << 67 << 100;
    QTest::addRow("all") << qint64(300 * 1024 * 1024) << qint64(300 * 1024 * 1024) << false
                         << "Status: 100 %" << 100 << 100;
    QTest::addRow("size unknown") << qint64(5000) << qint64(-1) << false << "Status:" << -1 << 0;
    QTest::addRow("size zero") << qint64(0) << qint64(0) << false << "Status:" << -1 << 0;
    QTest::addRow("cancel asked for")
        << qint64(42) << qint64(100) << true << "Status: 42 %" << 42 << 100;
}

// Drives the progress receiver without any download, inside a panel the size of the update window.
void TestInternetUpdate::progressDisplay() {
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(bool, cancel);
    QFETCH(QString, status);
    QFETCH(int, value);
    QFETCH(int, maximum);
    QWidget panel;
    panel.resize(295, 155);
    cDownloadStatusCallback receiver(&panel);
    receiver.usercancel = cancel;
    // OnProgress returns false once usercancel is set, which ends the download; it still shows the
    // percentage and sets Meldung to the cancel text.
    QCOMPARE(receiver.OnProgress(received, total), !cancel);
    QCOMPARE(receiver.lb_StatusBar->text(), status);
    QCOMPARE(receiver.ProgressBar->maximum(), maximum);
    // With a maximum of 0 the bar has no percentage, so the value column is not checked.
    if (maximum > 0)
        QCOMPARE(receiver.ProgressBar->value(), value);
    QCOMPARE(receiver.Meldung, cancel ? QStringLiteral("Abbruch durch Benutzer") : QString());
    QCOMPARE(receiver.ProgressBar->geometry(), QRect(5, 68, 280, 20));
}

void TestInternetUpdate::escapeRule_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("message");
    // Esc alone cancels at once, and the reason becomes the download's message.
    QTest::addRow("Esc cancels") << QList<int>{Qt::Key_Escape}
                                 << QStringLiteral("Abbruch durch Benutzer");
    // The server stalls: the download ends by its time limit instead.
    QTest::addRow("another key takes it back")
        << QList<int>{Qt::Key_Escape, Qt::Key_A}
        << QStringLiteral("Der Download ist fehlgeschlagen.\r\n"
                          "Der Server hat 1 Sekunden lang keine Daten gesendet.");
}

void TestInternetUpdate::escapeRule() {
    QFETCH(QList<int>, keys);
    QFETCH(QString, message);
    const QByteArray body = programBody();
    offer(body, key_);
    // The same signed body, but served as Slow, so the download stops at half and waits.
    server_->program = SiteAnswer{SiteAnswer::Slow, {}, body, {}};
    // 1500 ms of silence ends the download when Esc is taken back.
    TForm_InternetUpdate form(siteFor(1500), QStringLiteral("spiele"));
    QSignalSpy finished(&form, &TForm_InternetUpdate::updateFinished);
    form.show();
    form.StartUpdate();
    // Half the program has come, then the server says nothing more.
    QVERIFY(QTest::qWaitFor(
        [&] {
            auto* status = form.findChild<QLabel*>(QStringLiteral("lb_StatusBar"));
            return status && status->text() == QStringLiteral("Status: 50 %");
        },
        5000));
    // By now the label shows the version taken from the version file.
    QCOMPARE(form.updateLabel()->text(), QStringLiteral("Internetupdate Vers. 9.0.0.0"));
    for (int key : keys)
        QTest::keyClick(&form, Qt::Key(key));
    QVERIFY(finished.wait(10000));
    QCOMPARE(form.downLoadMeldung(), message);
    QVERIFY(!form.downLoadOk());
    QVERIFY(!form.downloadStatus());
    // After the end the status label is gone, not just emptied.
    QVERIFY(!form.findChild<QLabel*>(QStringLiteral("lb_StatusBar")));
    // Neither way leaves a partial program in the download folder.
    QVERIFY(downloadFolderFiles().isEmpty());
}

void TestInternetUpdate::cancelButtonStopsAStalledDownload() {
    const QByteArray body = programBody();
    offer(body, key_);
    server_->program = SiteAnswer{SiteAnswer::Slow, {}, body, {}};
    // A 30 s limit, so only the cancel button can end the download within the 5 s wait below.
    TForm_InternetUpdate form(siteFor(30000), QStringLiteral("spiele"));
    QSignalSpy finished(&form, &TForm_InternetUpdate::updateFinished);
    form.show();
    form.StartUpdate();
    auto* cancel = form.findChild<QAbstractButton*>(QStringLiteral("btn_cancel"));
    // The button shows only once the download is under way.
    QVERIFY(QTest::qWaitFor([&] { return cancel->isVisible(); }, 5000));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Well before the 30 s time limit.
    QVERIFY(finished.wait(5000));
    QCOMPARE(form.downLoadMeldung(), QStringLiteral("Abbruch durch Benutzer"));
    QVERIFY(!cancel->isVisible());
    QVERIFY(downloadFolderFiles().isEmpty());
}

// ---- The quiet check and the internet button ------------------------------------------------

void TestInternetUpdate::quietCheck_data() {
    QTest::addColumn<SiteAnswer>("answer");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("newer");
    // Signs an arbitrary text: the quiet check only compares versions and looks for a signature,
    // and a version file without one counts as not newer.
    const QByteArray sig = key_.sign("x");
    QTest::addRow("newer") << SiteAnswer::ok(versionFile(kOwn + 1, QStringLiteral("9.0.0.0"), sig))
                           << true << true;
    QTest::addRow("not newer") << SiteAnswer::ok(versionFile(kOwn, QStringLiteral("0.0.1"), sig))
                               << true << false;
    QTest::addRow("newer without a signature")
        << SiteAnswer::ok(versionFile(kOwn + 1, QStringLiteral("9.0.0.0"), {})) << true << false;
    QTest::addRow("site down") << SiteAnswer::notFound() << true << false;
    QTest::addRow("no site configured")
        << SiteAnswer::ok(versionFile(kOwn + 1, QStringLiteral("9.0.0.0"), sig)) << false << false;
}

void TestInternetUpdate::quietCheck() {
    QFETCH(SiteAnswer, answer);
    QFETCH(bool, configured);
    QFETCH(bool, newer);
    // The start check and the check called below both get this answer.
    server_->version = answer;
    if (configured)
        configure(server_->base());
    open();
    settleStart();
    THeaderBar* header = window_->header();
    TImageButton* button = header->switchButton(THeaderBar::Switch::Internet);
    // Once more, now that no tick can overwrite the result.
    header->setMarker(THeaderBar::Switch::Internet, -1);
    window_->CheckForNewVersion();
    if (!configured) {
        // Nothing to ask and nothing to show: the button keeps what the ticks give it.
        QCOMPARE(button->Tag, -1);
        QVERIFY(server_->requests.isEmpty());
        return;
    }
    QVERIFY(QTest::qWaitFor([&] { return button->Tag != -1; }, 10000));
    if (newer) {
        // Tag 4 with the Internet picture means a newer signed version was found.
        QCOMPARE(button->Tag, 4);
        QCOMPARE(header->internetPicture(), Image::Internet);
        QCOMPARE(button->Hint(),
                 QStringLiteral("Internetupdate\r\nNeue Version (9.0.0.0) verfügbar."));
    } else {
        // Tag 5 with the InternetGo picture covers not newer, unsigned, and a site that is down.
        QCOMPARE(button->Tag, 5);
        QCOMPARE(header->internetPicture(), Image::InternetGo);
        QCOMPARE(button->Hint(),
                 QStringLiteral("Es steht keine aktuellere Version zur Verfügung."));
    }
    // Two version requests in all: the one at start and the one called above.
    QCOMPARE(server_->requests.size(), 2);
}

void TestInternetUpdate::foundVersionStaysSignalled() {
    server_->version =
        SiteAnswer::ok(versionFile(kOwn + 1, QStringLiteral("9.0.0.0"), key_.sign("x")));
    configure(server_->base());
    open();
    settleStart();
    THeaderBar* header = window_->header();
    TImageButton* button = header->switchButton(THeaderBar::Switch::Internet);
    const QString found = QStringLiteral("Internetupdate\r\nNeue Version (9.0.0.0) verfügbar.");
    QList<Image> pictures;
    // Four ticks in a row: the tag and hint stay those of the found version while the picture
    // changes.
    for (int tick = 0; tick < 4; ++tick) {
        QVERIFY(window_->ShowInternetState());
        pictures << header->internetPicture();
        QCOMPARE(button->Tag, 4);
        QCOMPARE(button->Hint(), found);
    }
    // Whichever picture came first, one of the first two is InternetGo.
    QCOMPARE(pictures[0] == Image::Internet ? pictures[1] : pictures[0], Image::InternetGo);
    // The pictures alternate with a period of two ticks.
    QVERIFY(pictures[0] != pictures[1] && pictures[0] == pictures[2] && pictures[1] == pictures[3]);

    connected_ = false;
    // Without a connection the tick returns false and shows NoInternet with Tag 0 and the
    // connection hint.
    QVERIFY(!window_->ShowInternetState());
    QCOMPARE(header->internetPicture(), Image::NoInternet);
    QCOMPARE(button->Tag, 0);
    QCOMPARE(
        button->Hint(),
        QStringLiteral("Internet ist nicht aktiv.\r\nBitte prüfen Sie die Internetverbindung!"));

    connected_ = true;
    // Back online, the next tick shows the found version again.
    QVERIFY(window_->ShowInternetState());
    QCOMPARE(button->Tag, 4);
    QCOMPARE(button->Hint(), found);
}

void TestInternetUpdate::firstDealDoesNotWaitForTheSite() {
    // The site takes the request and never answers (for 30 s, the time limit).
    server_->version = SiteAnswer{SiteAnswer::Stall, {}, {}, {}};
    configure(server_->base());
    open();
    QVERIFY(QTest::qWaitFor([this] { return !server_->requests.isEmpty(); }, 5000));
    // Dealt while the check still waits for its answer.
    QCOMPARE(window_->Tag(), 1);
    // The start check's form still exists while it waits.
    QCOMPARE(window_->findChildren<TForm_InternetUpdate*>().size(), 1);
    const int marker = window_->header()->marker(THeaderBar::Switch::Internet);
    // Neither the newer (4) nor the not-newer (5) marker is set yet.
    QVERIFY(marker != 4 && marker != 5);
}

// ---- The update from a click ----------------------------------------------------------------

void TestInternetUpdate::verifiedProgramIsStarted() {
    const QString marker = dir_.filePath(QStringLiteral("started"));
    // The padded script ends by writing the marker file, so the marker appears only if the
    // downloaded program was really started.
    const QByteArray program = programBody() + "echo started > '" + marker.toUtf8() + "'\n";
    offer(program, key_);
    configure(server_->base());
    // Answers yes to the question to start the installation.
    answerYes_ = true;
    open();
    settleStart();
    clickInternet();
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
    QVERIFY(!window_->isVisible()); // the game closed itself
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].kind, TMessageKind::YesNo);
    QCOMPARE(messages_[0].text,
             QStringLiteral("Download Version 9.0.0.0 erfolgreich ausgeführt.\r\n"
                            "Installation starten?"));
    // The program is the last request and is fetched under the folder spiele with the running
    // executable's file name.
    QCOMPARE(server_->requests.last(),
             "/downloads/spiele/" +
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8());
}

void TestInternetUpdate::answeredNoDeletesTheProgram() {
    // A different marker name from verifiedProgramIsStarted, so a leftover file cannot make this
    // test pass or fail.
    const QString marker = dir_.filePath(QStringLiteral("started-too"));
    const QByteArray program = programBody() + "echo started > '" + marker.toUtf8() + "'\n";
    offer(program, key_);
    configure(server_->base());
    answerYes_ = false;
    open();
    settleStart();
    // The menu entry this time.
    window_->findChild<QPushButton*>(QStringLiteral("btn_update"))->click();
    // updateRunning turns false once the declined question has been dealt with.
    QVERIFY(QTest::qWaitFor([&] { return !window_->updateRunning(); }, 10000));
    QCOMPARE(messageTexts(), QStringList{QStringLiteral("Download Version 9.0.0.0 erfolgreich "
                                                        "ausgeführt.\r\nInstallation starten?")});
    // Declining deletes the downloaded program.
    QVERIFY(downloadFolderFiles().isEmpty());
    QVERIFY(window_->isVisible());
    // Waits a little so a late start would still have time to create the marker.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(marker));
    QVERIFY(!runningForm());
}

void TestInternetUpdate::refusedUpdates_data() {
    QTest::addColumn<SiteAnswer>("version");
    QTest::addColumn<SiteAnswer>("program");
    QTest::addColumn<QString>("base"); // empty: the test site
    QTest::addColumn<QString>("message");
    const QByteArray body = programBody();
    // Signed over the untampered body; the rows pair it with a changed body or a missing program.
    const QByteArray offered = versionFile(kOwn + 1, QStringLiteral("9.0.0.0"), key_.sign(body));
    QByteArray tampered = body;
    // One byte changed after signing, so the signature no longer fits the bytes served.
    tampered[20] = 'X';
    const QString notVerified =
        QStringLiteral("Der Download konnte nicht überprüft werden.\r\nDie Datei wurde gelöscht.");
    const QString noVersionFile =
        QStringLiteral("Es steht keine aktuellere Version als diese (%1) zur Verfügung.")
            .arg(kOwnVersion);

    QTest::addRow("tampered program")
        << SiteAnswer::ok(offered) << SiteAnswer::ok(tampered) << "" << notVerified;
    // The version file is signed by a new TestKey, not by the configured key_.
    QTest::addRow("signed with another key")
        << SiteAnswer::ok(versionFile(kOwn + 1, QStringLiteral("9.0.0.0"), TestKey().sign(body)))
        << SiteAnswer::ok(body) << "" << notVerified;
    QTest::addRow("no signature")
        << SiteAnswer::ok(versionFile(kOwn + 1, QStringLiteral("9.0.0.0"), {}))
        << SiteAnswer::ok(body) << ""
        << QStringLiteral("Es steht keine Information über eine aktuellere\r\nVersion als diese "
                          "(%1) zur Verfügung.\r\nIm Internet steht die Vers. 9.0.0.0 zur "
                          "Verfügung.")
               .arg(kOwnVersion);
    QTest::addRow("version file missing")
        << SiteAnswer::notFound() << SiteAnswer::ok(body) << "" << noVersionFile;
    // Each message is compared with startsWith, so the reason appended after the base text is
    // enough to tell the rows apart.
    QTest::addRow("version file of 1 MB")
        << SiteAnswer::ok(QByteArray(1024 * 1024, '#')) << SiteAnswer::ok(body) << ""
        << noVersionFile + QStringLiteral("\r\nDer Server sendet mehr Daten als erlaubt.");
    // setUpdateBase in configure accepts this address; it is refused only when the update uses it.
    QTest::addRow("plain http to a web site")
        << SiteAnswer::ok(offered) << SiteAnswer::ok(body) << "http://www.example.org"
        << noVersionFile +
               QStringLiteral("\r\nDie Update-Adresse ist nicht sicher (nur HTTPS ist erlaubt).");
    QTest::addRow("program missing") << SiteAnswer::ok(offered) << SiteAnswer::notFound() << ""
                                     << QStringLiteral("Der Download ist fehlgeschlagen.\r\n");
    QTest::addRow("program larger than the limit")
        << SiteAnswer::ok(offered) << SiteAnswer{SiteAnswer::HugeAnnounced, {}, {}, {}} << ""
        << QStringLiteral(
               "Der Download ist fehlgeschlagen.\r\nDer Server sendet mehr Daten als erlaubt.");
    // The program answer redirects to a plain-HTTP address and must be refused.
    QTest::addRow("program redirected to http")
        << SiteAnswer::ok(offered)
        << SiteAnswer{SiteAnswer::Redirect, {}, {}, "http://127.0.0.1:1/Tavo64"} << ""
        << QStringLiteral("Der Download ist fehlgeschlagen.\r\nDie Weiterleitung an eine "
                          "unsichere Adresse wurde abgelehnt.");
}

void TestInternetUpdate::refusedUpdates() {
    QFETCH(SiteAnswer, version);
    QFETCH(SiteAnswer, program);
    QFETCH(QString, base);
    QFETCH(QString, message);
    server_->version = version;
    server_->program = program;
    configure(base.isEmpty() ? server_->base() : base);
    // Yes is set so that a wrongly asked question would go on to install; only one Info box may
    // appear.
    answerYes_ = true;
    open();
    settleStart();
    clickInternet();
    QVERIFY(
        QTest::qWaitFor([&] { return !messages_.isEmpty() && !window_->updateRunning(); }, 10000));
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].kind, TMessageKind::Info); // never the question to start it
    QVERIFY2(messages_[0].text.startsWith(message), qPrintable(messages_[0].text));
    // On failure prints the leftover file names.
    QVERIFY2(downloadFolderFiles().isEmpty(), qPrintable(downloadFolderFiles().join(u' ')));
    QVERIFY(window_->isVisible());
}

void TestInternetUpdate::secondClickWhileRunningDoesNothing() {
    const QByteArray body = programBody();
    offer(body, key_);
    // Slow, so the download is still running when the second click comes.
    server_->program = SiteAnswer{SiteAnswer::Slow, {}, body, {}};
    configure(server_->base());
    open();
    settleStart();
    clickInternet();
    QVERIFY(
        QTest::qWaitFor([&] { return runningForm() && runningForm()->downloadStatus(); }, 5000));
    TForm_InternetUpdate* form = runningForm();
    // Counts requests for the version file, whose path ends in .ini, so a second check would show
    // up as one more.
    const auto versionRequests = [this] {
        return std::count_if(server_->requests.begin(), server_->requests.end(),
                             [](const QByteArray& path) { return path.endsWith(".ini"); });
    };
    const auto before = versionRequests();
    // Neither the internet button nor the menu entry may start a second update while one runs.
    clickInternet();
    window_->findChild<QPushButton*>(QStringLiteral("btn_update"))->click();
    QTest::qWait(200);
    QCOMPARE(window_->findChildren<TForm_InternetUpdate*>().size(), 1);
    QCOMPARE(runningForm(), form);
    QCOMPARE(versionRequests(), before);
    // A second start is ignored without any message box.
    QVERIFY(messages_.isEmpty());

    QTest::mouseClick(form->findChild<QAbstractButton*>(QStringLiteral("btn_cancel")),
                      Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !window_->updateRunning(); }, 5000));
    QCOMPARE(messageTexts(), QStringList{QStringLiteral("Abbruch durch Benutzer")});
    QVERIFY(downloadFolderFiles().isEmpty());
    // Afterwards a click starts an update again.
    clickInternet();
    // Right after the click, the new update is already marked as running.
    QVERIFY(window_->updateRunning());
}

void TestInternetUpdate::nothingAskedWithoutSiteOrConnection_data() {
    QTest::addColumn<bool>("configured");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("message");
    // Without a configured site the answer comes at once and no request is made.
    QTest::addRow("no site") << false << true
                             << QStringLiteral("Es steht keine aktuellere Version zur Verfügung.");
    QTest::addRow("not connected")
        << true << false
        << QStringLiteral("Für ein Internetupdate ist eine Internetverbindung erforderlich.\r\n"
                          "Bitte prüfen Sie die Internetverbindung!");
}

void TestInternetUpdate::nothingAskedWithoutSiteOrConnection() {
    QFETCH(bool, configured);
    QFETCH(bool, connected);
    QFETCH(QString, message);
    // The site has a valid offer, so any request would succeed; the point is that none is made.
    offer(programBody(), key_);
    if (configured)
        configure(server_->base());
    connected_ = connected;
    open();
    settleStart();
    clickInternet();
    QCOMPARE(messageTexts(), QStringList{message});
    QVERIFY(!window_->updateRunning());
    // Gives a late request time to reach the site before the list is checked.
    QTest::qWait(100);
    QVERIFY(server_->requests.isEmpty());
}

QTEST_MAIN(TestInternetUpdate)
#include "tst_internetupdate.moc"
