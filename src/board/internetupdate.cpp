// SPDX-License-Identifier: GPL-3.0-or-later
#include "internetupdate.h"

#include "services/glassbutton.h"
#include "services/gradientpanel.h"
#include "services/services.h"
#include "services/windowmover.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tavo {

namespace {

const QColor kWindowColor(0x33, 0x5F, 0xA8);
const QColor kGradientStart(0xD1, 0xE1, 0xFA);
// The gradient runs from kGradientStart to kWindowColor in this many steps.
constexpr int kGradientSteps = 100;
// This is the time from Esc until the cancel is carried out, unless another key takes the cancel
// back first.
constexpr int kEscapeGraceMs = 250;

const QString kNoConnection =
    QStringLiteral("Es kann zur Zeit keine Verbindung\r\nzum Internet hergestellt werden.\r\n"
                   "Prüfen sie die Ursachen\r\nund versuchen Sie es erneut!");
const QString kCancelled = QStringLiteral("Abbruch durch Benutzer");

// Labels break lines at "\n"; the window's texts are written with "\r\n".
QString shown(QString text) {
    // The text parameter is taken by value, so replace changes only the copy. For example,
    // "A\r\nB" becomes "A\nB".
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QFont boldFont(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

// ---- The progress receiver ----------------------------------------------------------------

cDownloadStatusCallback::cDownloadStatusCallback(QWidget* panel) {
    lb_StatusBar = new QLabel(QStringLiteral("Status:"), panel);
    lb_StatusBar->setObjectName(QStringLiteral("lb_StatusBar"));
    lb_StatusBar->setFont(boldFont(lb_StatusBar->font()));
    QPalette palette = lb_StatusBar->palette();
    palette.setColor(QPalette::WindowText, Qt::yellow);
    lb_StatusBar->setPalette(palette);
    lb_StatusBar->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    const int height = lb_StatusBar->sizeHint().height();
    // The label spans the panel's whole width and sits 2 pixels above its bottom edge. For
    // example, a 155-pixel panel and a 16-pixel label give y = 137.
    lb_StatusBar->setGeometry(0, panel->height() - height - 2, panel->width(), height);
    lb_StatusBar->show();

    ProgressBar = new QProgressBar(panel);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(5, 68, 280, 20);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->show();
}

// Both widgets are children of the panel, which lives on, so they are deleted here. Resetting
// cDownStatus therefore removes them from the window.
cDownloadStatusCallback::~cDownloadStatusCallback() {
    delete ProgressBar;
    delete lb_StatusBar;
}

bool cDownloadStatusCallback::OnProgress(qint64 progress, qint64 maximum) {
    if (maximum > 0) {
        // For example, progress 512 of maximum 2048 gives 25. lround rounds halves away from zero.
        const int percent = static_cast<int>(
            std::lround(static_cast<double>(progress) * 100.0 / static_cast<double>(maximum)));
        ProgressBar->setRange(0, 100);
        // The clamp keeps the bar in range even if progress goes past maximum. The label shows the
        // percentage unclamped.
        ProgressBar->setValue(std::clamp(percent, 0, 100));
        lb_StatusBar->setText(QStringLiteral("Status: %1 %").arg(percent));
    } else {
        // Without a size a percentage means nothing: the bar just shows that data flows.
        ProgressBar->setRange(0, 0);
    }
    // The cancel is checked after the bar is drawn. A false result makes progress() call
    // actOnCancel.
    if (usercancel) {
        Meldung = kCancelled;
        return false;
    }
    return true;
}

// ---- The window ---------------------------------------------------------------------------

TForm_InternetUpdate::TForm_InternetUpdate(const TUpdateSite& site, const QString& category,
                                           QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form_InternetUpdate"));
    setWindowTitle(QStringLiteral("Internetupdate"));
    setFixedSize(kClientWidth, kClientHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kWindowColor);
    setPalette(palette);
    setAutoFillBackground(true);
    // The opacity is 240/255, about 0.94.
    setWindowOpacity(240.0 / 255.0);

    PanUpdate = new TGradientPanel(this, kGradientStart, kWindowColor, kGradientSteps);
    PanUpdate->setObjectName(QStringLiteral("PanUpdate"));
    // The panel covers the whole client area, and the other controls are its children.
    PanUpdate->setGeometry(rect());

    lb_update = new QLabel(QStringLiteral("Internetupdate"), PanUpdate);
    lb_update->setObjectName(QStringLiteral("lb_update"));
    lb_update->setGeometry(5, 29, 281, 57);
    lb_update->setAlignment(Qt::AlignCenter);
    lb_update->setWordWrap(true);
    lb_update->setFont(boldFont(lb_update->font()));

    // Designed into the window but never shown: each download makes its own bar.
    ProgressBar = new QProgressBar(PanUpdate);
    ProgressBar->setObjectName(QStringLiteral("ProgressBarDesigned"));
    ProgressBar->hide();

    btn_cancel =
        new TGlassButton(PanUpdate, QStringLiteral("Abbrechen (ESC)"), QRect(93, 91, 113, 25));
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_cancel->setFont(boldFont(btn_cancel->font()));
    btn_cancel->hide();
    connect(btn_cancel, &QAbstractButton::clicked, this, &TForm_InternetUpdate::btn_cancelClick);

    fMover = new TWindowMover(this, Qt::LeftButton | Qt::RightButton, Qt::LeftButton);
    // The window can be dragged by its background, the panel and the title label.
    for (QWidget* handle : {static_cast<QWidget*>(this), static_cast<QWidget*>(PanUpdate),
                            static_cast<QWidget*>(lb_update)})
        fMover->addHandle(handle);

    // The window sees every key before its controls do.
    installEventFilter(this);
    // findChildren finds only the widgets made so far. The download status widgets are made later
    // and get the filter when versionChecked creates them.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    fCancelTimer = new QTimer(this);
    // FormKeyDown starts this timer on Esc and stops it on any other key.
    fCancelTimer->setSingleShot(true);
    fCancelTimer->setInterval(kEscapeGraceMs);
    connect(fCancelTimer, &QTimer::timeout, this, &TForm_InternetUpdate::actOnCancel);

    // The checker's checked, downloaded and progress signals drive the phases below.
    fChecker = new TUpdateChecker(site, category, this);
    connect(fChecker, &TUpdateChecker::checked, this, &TForm_InternetUpdate::versionChecked);
    connect(fChecker, &TUpdateChecker::downloaded, this, &TForm_InternetUpdate::programDownloaded);
    connect(fChecker, &TUpdateChecker::progress, this, &TForm_InternetUpdate::progress);

    // Without an owner the window is not centred.
    if (owner)
        CentreWindow(this, owner);
}

TForm_InternetUpdate::~TForm_InternetUpdate() {
    // A download still running ends here and leaves no file behind.
    fChecker->disconnect(this);
    fChecker->cancel();
}

void TForm_InternetUpdate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // fActivated makes FormActivate run only on the first show.
    if (!fActivated) {
        fActivated = true;
        FormActivate();
    }
}

void TForm_InternetUpdate::FormActivate() {
    QPalette palette = lb_update->palette();
    palette.setColor(QPalette::WindowText, kWindowColor);
    lb_update->setPalette(palette);
    update();
}

void TForm_InternetUpdate::setStatusText(const QString& text) {
    lb_update->setText(shown(text));
}

// ---- The quiet check ----------------------------------------------------------------------

void TForm_InternetUpdate::GetNewVersion() {
    // While a run is in progress, a second call does nothing and emits no signal.
    if (fRunning)
        return;
    fRunning = true;
    fPhase = Phase::QuietCheck;
    fDownLoadMeldung.clear();
    // An unusable site skips the connection test and goes straight to checkVersion.
    if (fChecker->site().usable() && !IsInternetConnected()) {
        fDownLoadMeldung = kNoConnection;
        // The call is queued, so newVersionChecked arrives after GetNewVersion returns, in the
        // same way as when the checker answers later.
        QMetaObject::invokeMethod(
            this,
            [this] {
                fPhase = Phase::Idle;
                fRunning = false;
                emit newVersionChecked(false);
            },
            Qt::QueuedConnection);
        return;
    }
    fChecker->checkVersion();
}

// ---- Check and download -------------------------------------------------------------------

void TForm_InternetUpdate::StartUpdate() {
    if (fRunning)
        return;
    fRunning = true;
    // Results are cleared so that a failed run does not report the previous run's file.
    fDownLoadOk = false;
    fDownloadFile.clear();
    if (!IsInternetConnected()) {
        fDownLoadMeldung = QStringLiteral("Es besteht keine Verbindung zum Internet.");
        finish();
        return;
    }
    DownloadNewVersion();
}

void TForm_InternetUpdate::DownloadNewVersion() {
    fDownLoadMeldung.clear();
    if (!IsInternetConnected()) {
        fDownLoadMeldung = kNoConnection;
        finish();
        return;
    }
    // This drops the bar and label left from any earlier download.
    cDownStatus.reset();
    fDownLoadOk = false;
    setStatusText(QStringLiteral("Bitte warten!\r\nPrüfe auf neue Version ..."));
    // The UpdateCheck phase tells versionChecked to go on to the download instead of reporting a
    // quiet check.
    fPhase = Phase::UpdateCheck;
    fChecker->checkVersion();
}

void TForm_InternetUpdate::versionChecked() {
    using Check = TUpdateChecker::Check;
    const Check check = fChecker->check();
    // The version is taken only from a successful comparison. Other results keep the previous
    // fNewVersion.
    if (check == Check::Newer || check == Check::NotNewer) {
        fNewVersion = fChecker->newVersion();
        fAktuellVersion = fNewVersion;
    }
    if (fPhase == Phase::QuietCheck) {
        // Only Unavailable sets a message; the other non-newer results leave it empty.
        if (check == Check::Unavailable)
            fDownLoadMeldung = kNoConnection;
        fPhase = Phase::Idle;
        fRunning = false;
        emit newVersionChecked(check == Check::Newer);
        return;
    }
    // In the Idle or Download phase, a checked signal is ignored.
    if (fPhase != Phase::UpdateCheck)
        return;
    if (check == Check::Newer) {
        setStatusText(QStringLiteral("Neuere Version %1 gefunden.%2Download wird gestartet...")
                          .arg(fNewVersion, QStringLiteral("\r\n")));
        setStatusText(QStringLiteral("Internetupdate Vers. ") + fAktuellVersion);
        cDownStatus = std::make_unique<cDownloadStatusCallback>(PanUpdate);
        // These widgets were made after the constructor installed its filters, so they are added
        // here to make Esc over them reach FormKeyDown too.
        for (QWidget* w : {static_cast<QWidget*>(cDownStatus->ProgressBar),
                           static_cast<QWidget*>(cDownStatus->lb_StatusBar)})
            w->installEventFilter(this);
        btn_cancel->show();
        btn_cancel->raise();
        // The phase is set before the download starts, so progress and programDownloaded accept
        // its signals.
        fPhase = Phase::Download;
        fChecker->downloadProgram();
        return;
    }
    if (check == Check::NotNewer) {
        // In this string, %1 and %3 are line breaks, %2 is this program's version and %4 is the
        // version on the site.
        fDownLoadMeldung =
            QStringLiteral("Es steht keine Information über eine aktuellere%1Version als diese "
                           "(%2) zur Verfügung.%3Im Internet steht die Vers. %4 zur Verfügung.")
                .arg(QStringLiteral("\r\n"), GetAppVersion(), QStringLiteral("\r\n"),
                     fAktuellVersion);
    } else {
        fDownLoadMeldung =
            QStringLiteral("Es steht keine aktuellere Version als diese (%1) zur Verfügung.")
                .arg(GetAppVersion());
        // The checker's failure reason is added on a new line when it gives one.
        if (!fChecker->failure().isEmpty())
            fDownLoadMeldung += QStringLiteral("\r\n") + fChecker->failure();
    }
    finish();
}

void TForm_InternetUpdate::progress(qint64 received, qint64 total) {
    // Reports that arrive outside a download, or after the status was reset, are ignored.
    if (!cDownStatus || fPhase != Phase::Download)
        return;
    // A false result means the player cancelled, so the checker is told to stop.
    if (!cDownStatus->OnProgress(received, total))
        actOnCancel();
}

void TForm_InternetUpdate::programDownloaded() {
    if (fPhase != Phase::Download)
        return;
    using Download = TUpdateChecker::Download;
    switch (fChecker->download()) {
    case Download::Verified:
        fDownLoadOk = true;
        fDownloadFile = fChecker->programFile();
        // For a verified download, the message is the callback's own Meldung, which stays empty
        // unless a cancel was recorded.
        fDownLoadMeldung = cDownStatus ? cDownStatus->Meldung : QString();
        break;
    case Download::Cancelled:
        fDownLoadMeldung = kCancelled;
        break;
    case Download::NotVerified:
        fDownLoadMeldung = fChecker->failure();
        break;
    default:
        fDownLoadMeldung =
            QStringLiteral("Der Download ist fehlgeschlagen.\r\n") + fChecker->failure();
        break;
    }
    cDownStatus.reset();
    btn_cancel->hide();
    // The timer is stopped so that a pending Esc does not fire after the download has ended.
    fCancelTimer->stop();
    finish();
}

void TForm_InternetUpdate::finish() {
    // The phase goes to Idle at once, so late checker signals are ignored. fRunning is cleared
    // only in the queued call, so a new run cannot start before updateFinished is emitted.
    fPhase = Phase::Idle;
    QMetaObject::invokeMethod(
        this,
        [this] {
            fRunning = false;
            emit updateFinished();
        },
        Qt::QueuedConnection);
}

// ---- Cancelling ---------------------------------------------------------------------------

void TForm_InternetUpdate::btn_cancelClick() {
    // A cancel is possible only while a download has its status callback.
    if (!cDownStatus)
        return;
    cDownStatus->usercancel = true;
    fDownLoadMeldung = kCancelled;
    // A stalled server sends no further progress: the cancel is carried out at once.
    actOnCancel();
}

void TForm_InternetUpdate::actOnCancel() {
    // If another key took the Esc back, usercancel is false and the timer's timeout does nothing.
    if (cDownStatus && cDownStatus->usercancel && fPhase == Phase::Download) {
        cDownStatus->Meldung = kCancelled;
        fChecker->cancel();
    }
}

void TForm_InternetUpdate::FormKeyDown(int key) {
    if (!cDownStatus)
        return;
    // Esc asks for the cancel; any other key before it is carried out takes the wish back.
    cDownStatus->usercancel = key == Qt::Key_Escape;
    if (cDownStatus->usercancel)
        fCancelTimer->start();
    else
        fCancelTimer->stop();
}

bool TForm_InternetUpdate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // A key that a control passes on to its parent comes here again; that changes nothing.
        const int key = static_cast<QKeyEvent*>(event)->key();
        FormKeyDown(key);
        // Esc is consumed so the controls do not act on it; other keys go on to them.
        return key == Qt::Key_Escape;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavo
