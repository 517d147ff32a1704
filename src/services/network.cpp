// SPDX-License-Identifier: GPL-3.0-or-later
// Connectivity state and downloads.

#include "services/logging.h"
#include "services/services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace tavo {

bool IsInternetConnected() {
    try {
        if (!QCoreApplication::instance())
            return false;
        static bool triedLoading = false;
        if (!QNetworkInformation::instance() && !triedLoading) {
            triedLoading = true;
            if (!QNetworkInformation::loadBackendByFeatures(
                    QNetworkInformation::Feature::Reachability))
                qCInfo(lcServices) << "no network information backend";
        }
        const QNetworkInformation* info = QNetworkInformation::instance();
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
        QCoreApplication::processEvents();

        const QUrl url(URL);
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

        QNetworkAccessManager manager;
        QNetworkRequest request(url);
        request.setTransferTimeout(std::max(TimeoutMs, 1));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        const std::unique_ptr<QNetworkReply> reply(manager.get(request));

        bool writeFailed = false;
        bool cancelled = false;
        QNetworkReply* r = reply.get();
        QObject::connect(r, &QNetworkReply::readyRead, r, [&] {
            if (!writeFailed && file.write(r->readAll()) < 0) {
                writeFailed = true;
                r->abort();
            }
        });
        QObject::connect(r, &QNetworkReply::downloadProgress, r,
                         [&](qint64 received, qint64 total) {
                             if (Progress && !cancelled && !Progress(received, total)) {
                                 cancelled = true;
                                 r->abort();
                             }
                         });
        QEventLoop loop;
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!r->isFinished())
            loop.exec();
        if (!r->isFinished()) {
            // The loop ended early because the application is quitting.
            QObject::disconnect(r, nullptr, nullptr, nullptr);
            r->abort();
            file.cancelWriting();
            return false;
        }
        if (!writeFailed && r->error() == QNetworkReply::NoError && r->bytesAvailable() > 0 &&
            file.write(r->readAll()) < 0)
            writeFailed = true;
        if (cancelled || writeFailed || r->error() != QNetworkReply::NoError) {
            qCInfo(lcServices) << "download failed:" << URL << r->errorString();
            file.cancelWriting();
            return false;
        }
        return file.commit() && QFileInfo::exists(FileName);
    } catch (...) {
        return false;
    }
}

} // namespace tavo
