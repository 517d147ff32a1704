// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One HTTP(S) download into an open device, under the rules every download of the game keeps:
// a time limit without any data arriving, an optional size limit and a redirect rule. It runs
// in the background of the event loop and reports once when it has ended.

#include "services/services.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QIODevice;
class QSslCertificate;
class QNetworkAccessManager;
class QNetworkReply;

namespace tavo {

// Certificates trusted beside the system's for every download. Only tests set them, for an
// HTTPS site of their own; the game never does, and verification itself always stays on.
void SetExtraTrustedCertificates(const QList<QSslCertificate>& certificates);

class TDownloadJob : public QObject {
    Q_OBJECT

public:
    enum class Redirects {
        NoLessSafe, // any redirect except from HTTPS to HTTP
        HttpsOnly,  // only redirects to an HTTPS address
    };
    struct Options {
        // No data for this long ends the download.
        int timeoutMs = kDownloadTimeoutMs;
        // More bytes than this end the download; negative: no limit.
        qint64 maxBytes = -1;
        Redirects redirects = Redirects::NoLessSafe;
    };
    enum class Outcome {
        Running,   // started and not ended yet, or never started
        Done,      // everything arrived and was written
        Failed,    // the network or the server failed, or the device could not be written
        TimedOut,  // no data for the time limit
        TooLarge,  // the server announced or sent more than the size limit
        Refused,   // a redirect the rule does not allow
        Cancelled, // cancel() was called
    };

    explicit TDownloadJob(QObject* parent = nullptr);
    ~TDownloadJob() override;

    // Fetches url into target, which must stay open for writing until finished. finished is
    // emitted once per start, always from the event loop (never from inside start or cancel).
    void start(const QUrl& url, QIODevice* target, const Options& options);
    // Ends a running download; its outcome becomes Cancelled. No progress is reported after it.
    void cancel();

    bool running() const { return fOutcome == Outcome::Running && fStarted; }
    Outcome outcome() const { return fOutcome; }
    // The network's own words for a failure; empty otherwise.
    QString errorString() const { return fError; }
    qint64 bytesReceived() const { return fReceived; }

signals:
    // Bytes so far and the announced size (-1 when the server did not say).
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void stop(Outcome outcome, const QString& error);
    void take();
    void replyFinished();
    void end(Outcome outcome, const QString& error);

    QNetworkAccessManager* fManager = nullptr;
    QPointer<QNetworkReply> fReply;
    QIODevice* fTarget = nullptr;
    Options fOptions;
    Outcome fOutcome = Outcome::Running;
    QString fError;
    qint64 fReceived = 0;
    bool fStarted = false;
};

} // namespace tavo
