// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/downloadjob.h"

#include "services/logging.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <algorithm>

namespace tavo {

namespace {

QList<QSslCertificate>& extraTrusted() {
    // Shared by all jobs and copied into a request's TLS settings when the request is built, so a
    // change affects only downloads started afterwards.
    static QList<QSslCertificate> certificates;
    return certificates;
}

} // namespace

void SetExtraTrustedCertificates(const QList<QSslCertificate>& certificates) {
    extraTrusted() = certificates;
}

TDownloadJob::TDownloadJob(QObject* parent) : QObject(parent) {}

TDownloadJob::~TDownloadJob() {
    if (fReply) {
        // Disconnected first because abort() emits finished at once, and replyFinished would
        // otherwise run on a job being destroyed.
        fReply->disconnect(this);
        fReply->abort();
    }
}

void TDownloadJob::start(const QUrl& url, QIODevice* target, const Options& options) {
    // A running download is cancelled first; its finished signal still arrives later from the
    // event loop.
    if (running())
        stop(Outcome::Cancelled, QString());
    // The state is reset before the check below, so even a rejected start reports Failed through
    // finished.
    fTarget = target;
    fOptions = options;
    fOutcome = Outcome::Running;
    fError.clear();
    fReceived = 0;
    fStarted = true;
    if (!url.isValid() || url.isRelative() || !target || !target->isWritable()) {
        qCWarning(lcServices) << "not a download address or no target:" << url.toString();
        end(Outcome::Failed, QStringLiteral("invalid address"));
        return;
    }
    // Created once and reused by later starts of the same job.
    if (!fManager)
        fManager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // At least 1 ms, so a zero or negative option never switches Qt's transfer timeout off.
    request.setTransferTimeout(std::max(options.timeoutMs, 1));
    if (!extraTrusted().isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(extraTrusted());
        request.setSslConfiguration(tls);
    }
    // With HttpsOnly, each redirect waits for redirectAllowed, which the handler below emits only
    // for https targets. Otherwise Qt itself refuses a step from HTTPS down to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         options.redirects == Redirects::HttpsOnly
                             ? QNetworkRequest::UserVerifiedRedirectPolicy
                             : QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = fManager->get(request);
    fReply = reply;
    if (options.redirects == Redirects::HttpsOnly)
        connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& to) {
            if (to.scheme() == QLatin1String("https"))
                emit reply->redirectAllowed();
            else
                stop(Outcome::Refused, QStringLiteral("redirect to %1 refused").arg(to.toString()));
        });
    // Checks the announced Content-Length as soon as headers arrive, so an oversized body is
    // refused before any of it is read. Without the header, the limit is left to take().
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        bool known = false;
        const qint64 announced =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && fOptions.maxBytes >= 0 && announced > fOptions.maxBytes)
            stop(Outcome::TooLarge, QString());
    });
    connect(reply, &QNetworkReply::readyRead, this, &TDownloadJob::take);
    connect(reply, &QNetworkReply::finished, this, &TDownloadJob::replyFinished);
}

void TDownloadJob::cancel() {
    if (running())
        stop(Outcome::Cancelled, QString());
}

// Moves what has arrived into the target, keeping the size limit.
void TDownloadJob::take() {
    if (!fReply || fOutcome != Outcome::Running)
        return;
    const QByteArray data = fReply->readAll();
    fReceived += data.size();
    // The limit is checked before writing, so the piece that crosses it is never written. With a
    // limit of 1000, 900 received and a piece of 200, fReceived becomes 1100 and the target keeps
    // 900 bytes.
    if (fOptions.maxBytes >= 0 && fReceived > fOptions.maxBytes) {
        stop(Outcome::TooLarge, QString());
        return;
    }
    // A short write ends the job with the device's own error text.
    if (fTarget->write(data) != data.size()) {
        stop(Outcome::Failed, fTarget->errorString());
        return;
    }
    // Reported for every piece: the network's own progress signal skips pieces that come
    // quickly one after another, and so can miss the last one before a server stalls.
    if (!data.isEmpty()) {
        bool known = false;
        const qint64 total =
            fReply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        emit progress(fReceived, known ? total : -1);
    }
}

// Decides the outcome first, so that the reply's own end (which abort() brings at once) keeps it.
void TDownloadJob::stop(Outcome outcome, const QString& error) {
    // Only the first stop counts. Later calls, and the finish that abort() brings, leave its
    // outcome alone.
    if (fOutcome != Outcome::Running)
        return;
    fOutcome = outcome;
    fError = error;
    if (fReply)
        fReply->abort();
    else
        end(outcome, error);
}

void TDownloadJob::replyFinished() {
    QNetworkReply* reply = fReply;
    if (!reply)
        return;
    if (fOutcome == Outcome::Running) {
        // Reads what came with the end of the reply; that piece may still hit the size limit or a
        // write error.
        if (reply->error() == QNetworkReply::NoError)
            take();
    }
    // Still Running means nothing above decided the outcome, so it follows the reply's error.
    if (fOutcome == Outcome::Running) {
        if (reply->error() == QNetworkReply::OperationCanceledError)
            fOutcome = Outcome::TimedOut; // only the transfer timeout cancels behind our back
        else if (reply->error() != QNetworkReply::NoError)
            fOutcome = Outcome::Failed;
        else
            fOutcome = Outcome::Done;
        if (fOutcome != Outcome::Done)
            fError = reply->errorString();
    }
    // Cleared before deletion so a later start or cancel never touches this reply. deleteLater
    // keeps it readable for the log line below.
    fReply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();
    if (fOutcome != Outcome::Done)
        qCInfo(lcServices) << "download ended:" << reply->url().toString() << int(fOutcome)
                           << fError;
    end(fOutcome, fError);
}

void TDownloadJob::end(Outcome outcome, const QString& error) {
    // Both the reply-less path from start() and stop() and the path from replyFinished end here
    // with the same stored state.
    fOutcome = outcome;
    fError = error;
    // From the event loop: a receiver may delete the job, and must not do so inside a reply's
    // signal or inside start().
    QMetaObject::invokeMethod(this, &TDownloadJob::finished, Qt::QueuedConnection);
}

} // namespace tavo
