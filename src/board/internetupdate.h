// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The update window: a small borderless window over the game that checks the site for a newer
// version, downloads it with a progress bar and a cancel button (or Esc), and leaves the
// verified program for the main window to offer. The quiet check at start uses the same class
// without ever showing it. Everything runs in the background of the event loop: the window
// reports its end by a signal and never blocks the game.

#include "services/updatechecker.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class QTimer;

namespace tavo {

class TGlassButton;
class TGradientPanel;
class TWindowMover;

// Receives the download's progress while it runs and carries the player's wish to cancel.
class cDownloadStatusCallback {
public:
    // Creates the status label and the progress bar on `panel`.
    explicit cDownloadStatusCallback(QWidget* panel);
    ~cDownloadStatusCallback();
    cDownloadStatusCallback(const cDownloadStatusCallback&) = delete;
    cDownloadStatusCallback& operator=(const cDownloadStatusCallback&) = delete;

    // Shows the progress; false when the download is to stop (the player cancelled).
    // `maximum` below 1: the size is unknown, the bar runs without a percentage.
    bool OnProgress(qint64 progress, qint64 maximum);

    bool usercancel = false;
    QString Meldung;
    QProgressBar* ProgressBar = nullptr;
    QLabel* lb_StatusBar = nullptr;
};

class TForm_InternetUpdate : public QWidget {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 295;
    static constexpr int kClientHeight = 155;

    // `owner`: the main window, which the window is centred on and closes with.
    TForm_InternetUpdate(const TUpdateSite& site, const QString& category,
                         QWidget* owner = nullptr);
    ~TForm_InternetUpdate() override;

    // The quiet check; newVersionChecked follows.
    void GetNewVersion();
    // Check and download; updateFinished follows, with the results below.
    void StartUpdate();
    bool running() const { return fRunning; }

    bool downLoadOk() const { return fDownLoadOk; }
    QString downloadFile() const { return fDownloadFile; }
    QString downLoadMeldung() const { return fDownLoadMeldung; }
    QString newVersion() const { return fNewVersion; }

    // The cancel button and Esc.
    void btn_cancelClick();
    const cDownloadStatusCallback* downloadStatus() const { return cDownStatus.get(); }
    QLabel* updateLabel() const { return lb_update; }

signals:
    void newVersionChecked(bool newer);
    void updateFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Phase { Idle, QuietCheck, UpdateCheck, Download };

    void FormActivate();
    void FormKeyDown(int key);
    void DownloadNewVersion();
    void versionChecked();
    void programDownloaded();
    void progress(qint64 received, qint64 total);
    void actOnCancel();
    void setStatusText(const QString& text);
    // Ends the phase and reports it from the event loop.
    void finish();

    TUpdateChecker* fChecker = nullptr;
    TGradientPanel* PanUpdate = nullptr;
    TGlassButton* btn_cancel = nullptr;
    QLabel* lb_update = nullptr;
    QProgressBar* ProgressBar = nullptr;
    TWindowMover* fMover = nullptr;
    // A cancel asked for by Esc is carried out with the next progress report, or after a short
    // while when none comes.
    QTimer* fCancelTimer = nullptr;

    std::unique_ptr<cDownloadStatusCallback> cDownStatus;
    QString fDownLoadMeldung;
    QString fDownloadFile;
    bool fDownLoadOk = false;
    QString fNewVersion;
    QString fAktuellVersion;
    Phase fPhase = Phase::Idle;
    bool fRunning = false;
    bool fActivated = false;
};

} // namespace tavo
