// SPDX-License-Identifier: GPL-3.0-or-later
// Connectivity state and downloads.

#include "services/downloadjob.h"
#include "services/logging.h"
#include "services/services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QSaveFile>
#include <QUrl>

#include <utility>

namespace tavo {

namespace {
// The function-local static is built on first use, so setting a probe never depends on the order
// in which globals are initialised.
TConnectivityProbe& connectivityProbe() {
    static TConnectivityProbe probe;
    return probe;
}
} // namespace

// Returns the probe it replaced, so a caller can put it back afterwards.
TConnectivityProbe SetConnectivityProbe(TConnectivityProbe probe) {
    TConnectivityProbe previous = std::move(connectivityProbe());
    connectivityProbe() = std::move(probe);
    return previous;
}

bool IsInternetConnected() {
    try {
        // A probe that has been set wins over the system's network information.
        if (const TConnectivityProbe& probe = connectivityProbe())
            return probe();
        if (!QCoreApplication::instance())
            return false;
        // The backend load is tried only once per process. After a failed load, every later call
        // returns false without trying again.
        static bool triedLoading = false;
        if (!QNetworkInformation::instance() && !triedLoading) {
            triedLoading = true;
            if (!QNetworkInformation::loadBackendByFeatures(
                    QNetworkInformation::Feature::Reachability))
                qCInfo(lcServices) << "no network information backend";
        }
        const QNetworkInformation* info = QNetworkInformation::instance();
        // Only Online counts as connected. Local, Site, Disconnected and Unknown all give false.
        return info && info->reachability() == QNetworkInformation::Reachability::Online;
    } catch (...) {
        return false;
    }
}

bool DownloadToFile(const QString& URL, const QString& FileName, int TimeoutMs,
                    const TDownloadProgress& Progress) {
    try {
        if (!QCoreApplication::instance() || FileName.isEmpty())
            return false;
        // Events waiting in the queue get a turn before the blocking download begins.
        QCoreApplication::processEvents();

        const QUrl url(URL);
        // A relative address such as "files/a.zip" is rejected, because there is no host to fetch
        // it from.
        if (!url.isValid() || url.isRelative()) {
            qCWarning(lcServices) << "not a download address:" << URL;
            return false;
        }
        // The target appears only when the whole download has been written.
        QSaveFile file(FileName);
        if (!file.open(QIODevice::WriteOnly)) {
            qCWarning(lcServices) << "cannot write" << FileName << file.errorString();
            return false;
        }

        TDownloadJob job;
        // The progress callback can stop the download by returning false. The job then finishes
        // with an outcome other than Done, and the partial file is discarded.
        QObject::connect(&job, &TDownloadJob::progress, &job, [&](qint64 received, qint64 total) {
            if (Progress && !Progress(received, total))
                job.cancel();
        });
        QEventLoop loop;
        // The local loop blocks this call until the job reports that it has finished.
        QObject::connect(&job, &TDownloadJob::finished, &loop, &QEventLoop::quit);
        TDownloadJob::Options options;
        options.timeoutMs = TimeoutMs;
        job.start(url, &file, options);
        loop.exec();
        if (job.running()) {
            // The loop ended early because the application is quitting.
            job.cancel();
            file.cancelWriting();
            return false;
        }
        // Any outcome other than Done, such as a timeout, an error or a cancel, discards the
        // partial file, so an existing file at FileName stays as it was.
        if (job.outcome() != TDownloadJob::Outcome::Done) {
            file.cancelWriting();
            return false;
        }
        // The final existence check makes success also require that the file can be found at
        // FileName after commit.
        return file.commit() && QFileInfo::exists(FileName);
    } catch (...) {
        return false;
    }
}

} // namespace tavo
