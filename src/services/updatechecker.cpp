// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/updatechecker.h"

#include "services/gamesettings.h"
#include "services/logging.h"
#include "services/services.h"
#include "updatebuild.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include <openssl/evp.h>

namespace tavo {

namespace {

// The size of an Ed25519 signature. ReadVersionFile and VerifySignature both reject any other
// length.
constexpr int kSignatureBytes = 64;
constexpr int kKeyBytes = 32;
// The DER SubjectPublicKeyInfo of an Ed25519 key is this prefix and the 32 key bytes.
constexpr char kEd25519DerPrefix[] = "\x30\x2a\x30\x05\x06\x03\x2b\x65\x70\x03\x21\x00";
// sizeof counts the literal's terminating zero, which is not part of the prefix.
constexpr qsizetype kEd25519DerPrefixBytes = sizeof(kEd25519DerPrefix) - 1;

QString ownVersionDigits() {
    return QString::number(VersionNumber(GetAppVersion()));
}

// A Windows INI value: trimmed, one pair of enclosing double quotes removed.
QString iniValue(QString value) {
    // Example: a raw value of ' "abc" ' gives abc. A lone quote stays as it is, because both
    // quotes must be present.
    value = value.trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

// ---- The site -----------------------------------------------------------------------------

TUpdateSite TUpdateSite::fromSettings(const GameSettings& settings) {
    // A stored value replaces the build's value only when it is not blank. A key that fails to
    // decode ends up empty, so usable() is false and nothing is fetched. The program size limit
    // always comes from the build.
    TUpdateSite site;
    const QString base = settings.updateBase().trimmed();
    site.base = base.isEmpty() ? QStringLiteral(TAVO_UPDATE_BASE) : base;
    const QString key = settings.updateKey().trimmed();
    site.publicKey = DecodePublicKey(key.isEmpty() ? QStringLiteral(TAVO_UPDATE_KEY) : key);
    site.maxProgramBytes = TAVO_UPDATE_MAX_BYTES;
    return site;
}

bool TUpdateSite::usable() const {
    return !base.trimmed().isEmpty() && publicKey.size() == kKeyBytes;
}

// ---- Reading and checking -----------------------------------------------------------------

TVersionFile ReadVersionFile(const QByteArray& text) {
    TVersionFile result;
    bool inSection = false;
    bool haveVersion = false;
    bool haveNewVersion = false;
    bool haveSignature = false;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // A header switches reading on only for [PEMU], in any letter case. A header without "]",
        // or with an empty name, switches it off.
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            inSection = close > 0 &&
                        line.mid(1, close - 1).trimmed().compare(u"PEMU", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.startsWith(u';'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines with no "=" and lines that start with "=", since their name would be empty.
        if (equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed();
        const QString value = iniValue(line.mid(equals + 1));
        // The first occurrence wins even when it is malformed: "Version=abc" sets -1, and a later
        // "Version=1600" is ignored.
        if (!haveVersion && name.compare(u"Version", Qt::CaseInsensitive) == 0) {
            haveVersion = true;
            bool ok = false;
            const int number = value.toInt(&ok, 10);
            result.version = ok ? number : -1;
        } else if (!haveNewVersion && name.compare(u"NewVersion", Qt::CaseInsensitive) == 0) {
            haveNewVersion = true;
            result.newVersion = value;
        } else if (!haveSignature && name.compare(u"Signature", Qt::CaseInsensitive) == 0) {
            haveSignature = true;
            const auto decoded = QByteArray::fromBase64Encoding(
                value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            // Only a strict base64 value that decodes to exactly 64 bytes is kept. Otherwise the
            // signature stays empty, and later Signature lines are still ignored.
            if (decoded && decoded.decoded.size() == kSignatureBytes)
                result.signature = decoded.decoded;
        }
    }
    return result;
}

int VersionNumber(const QString& version) {
    QString digits = version;
    digits.remove(u'.');
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    return ok ? number : 0;
}

// Example: local 1590 with remote 1600 is newer, since 1600 < 2589. Remote 2600 is not newer, and
// neither is 1590.
bool IsNewerVersion(int local, int remote) {
    // In 64 bits: local + 999 must not overflow for a hostile local number either.
    return local < remote && qint64(remote) < qint64(local) + 999;
}

QByteArray DecodePublicKey(const QString& text) {
    QString body = text.trimmed();
    if (body.startsWith(QLatin1String("-----BEGIN"))) {
        // A PEM file: the base64 lines between its two markers.
        QStringList lines = body.split(u'\n');
        lines.removeIf([](const QString& line) { return line.trimmed().startsWith(u'-'); });
        body = lines.join(QString());
    }
    body.removeIf([](QChar c) { return c.isSpace(); });
    const auto decoded =
        QByteArray::fromBase64Encoding(body.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const QByteArray& bytes = decoded.decoded;
    if (bytes.size() == kKeyBytes)
        return bytes;
    // A DER key file is accepted only with exactly the known prefix followed by 32 bytes. Its last
    // 32 bytes are the key.
    if (bytes.size() == kEd25519DerPrefixBytes + kKeyBytes &&
        bytes.startsWith(QByteArrayView(kEd25519DerPrefix, kEd25519DerPrefixBytes)))
        return bytes.right(kKeyBytes);
    return {};
}

bool VerifySignature(const uchar* data, qint64 size, const QByteArray& signature,
                     const QByteArray& publicKey) {
    if (signature.size() != kSignatureBytes || publicKey.size() != kKeyBytes || size < 0 ||
        (!data && size > 0))
        return false;
    // The 32 raw bytes become an OpenSSL key. Ed25519 is verified in one call, with no digest
    // given to the init call.
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.constData()),
        static_cast<size_t>(publicKey.size()));
    if (!key)
        return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Lets a zero-length input still pass a non-null pointer with size 0.
    static const unsigned char nothing = 0;
    const bool ok =
        context && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.constData()),
                         static_cast<size_t>(signature.size()), data ? data : &nothing,
                         static_cast<size_t>(size)) == 1;
    // Both objects are freed on every path after the key was created. EVP_MD_CTX_free accepts
    // null.
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return ok;
}

bool IsAllowedUpdateAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (url.host().compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QString UpdateDownloadFolder() {
    // Falls back to the temp folder when the platform has no cache location.
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    const QString folder = base + QStringLiteral("/update");
    // Permissions are set to owner-only only when the folder exists. The path is returned even if
    // it could not be created.
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    return folder;
}

// ---- The checker --------------------------------------------------------------------------

TUpdateChecker::TUpdateChecker(const TUpdateSite& site, const QString& category, QObject* parent)
    : QObject(parent), fSite(site), fCategory(category) {}

// Defined here because QTemporaryFile is only forward-declared in the header, and unique_ptr needs
// the complete type to delete it.
TUpdateChecker::~TUpdateChecker() = default;

QUrl TUpdateChecker::fileUrl(const QString& fileName) const {
    QUrl url(fSite.base.trimmed());
    url.setPath(QStringLiteral("/downloads/") + fCategory + u'/' + fileName);
    return url;
}

QUrl TUpdateChecker::versionFileUrl() const {
    return fileUrl(GetAppName().toLower() + QStringLiteral(".ini"));
}

QUrl TUpdateChecker::programFileUrl() const {
    return fileUrl(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString TUpdateChecker::newVersion() const {
    return fVersionFile.newVersion.isEmpty() ? ownVersionDigits() : fVersionFile.newVersion;
}

// Check and download share one job, so only one of them can run at a time.
bool TUpdateChecker::busy() const {
    return fChecking || fDownloading;
}

QString TUpdateChecker::reason(const TDownloadJob& job) const {
    switch (job.outcome()) {
    case TDownloadJob::Outcome::TimedOut:
        // Example: a timeoutMs of 15000 reports 15 seconds.
        return QStringLiteral("Der Server hat %1 Sekunden lang keine Daten gesendet.")
            .arg(fSite.timeoutMs / 1000);
    case TDownloadJob::Outcome::TooLarge:
        return QStringLiteral("Der Server sendet mehr Daten als erlaubt.");
    case TDownloadJob::Outcome::Refused:
        return QStringLiteral("Die Weiterleitung an eine unsichere Adresse wurde abgelehnt.");
    case TDownloadJob::Outcome::Cancelled:
        return QStringLiteral("Abbruch durch Benutzer");
    default:
        return job.errorString();
    }
}

void TUpdateChecker::checkVersion() {
    if (busy())
        return;
    fCheck = Check::None;
    fVersionFile = TVersionFile();
    fFailure.clear();
    // Set before the early return, so busy() stays true until the queued lambda has run.
    fChecking = true;
    const QUrl url = versionFileUrl();
    if (!fSite.usable() || !IsAllowedUpdateAddress(url)) {
        // A failure text is set only when the site is usable but its address is refused. Otherwise
        // the result is NotConfigured.
        if (fSite.usable())
            fFailure =
                QStringLiteral("Die Update-Adresse ist nicht sicher (nur HTTPS ist erlaubt).");
        // Queued, so checked() is emitted only after checkVersion has returned, even on this path.
        QMetaObject::invokeMethod(
            this,
            [this] {
                fChecking = false;
                fCheck = fFailure.isEmpty() ? Check::NotConfigured : Check::Unavailable;
                emit checked();
            },
            Qt::QueuedConnection);
        return;
    }
    // The job is created once and reused. Its finished handler dispatches on whichever flag is
    // set, and versionArrived and programArrived clear those flags themselves.
    if (!fJob) {
        fJob = new TDownloadJob(this);
        connect(fJob, &TDownloadJob::progress, this, [this](qint64 received, qint64 total) {
            if (fDownloading)
                emit progress(received, total);
        });
        connect(fJob, &TDownloadJob::finished, this, [this] {
            if (fChecking)
                versionArrived();
            else if (fDownloading)
                programArrived();
        });
    }
    fVersionText.clear();
    // The buffer writes into fVersionText and belongs to the job. The single-shot connection
    // deletes it after the next finished signal.
    auto* buffer = new QBuffer(&fVersionText, fJob);
    buffer->open(QIODevice::WriteOnly);
    connect(fJob, &TDownloadJob::finished, buffer, &QObject::deleteLater, Qt::SingleShotConnection);
    TDownloadJob::Options options;
    options.timeoutMs = fSite.timeoutMs;
    options.maxBytes = kMaxVersionFileBytes;
    options.redirects = TDownloadJob::Redirects::HttpsOnly;
    fJob->start(url, buffer, options);
}

void TUpdateChecker::versionArrived() {
    fChecking = false;
    if (fJob->outcome() != TDownloadJob::Outcome::Done) {
        fCheck = Check::Unavailable;
        fFailure = reason(*fJob);
    } else {
        // Example: own version 1590, file Version=1600 and a valid 64-byte signature give Newer.
        // The same file without a signature gives NotNewer.
        fVersionFile = ReadVersionFile(fVersionText);
        // Without a signature there is nothing that could be started.
        fCheck = IsNewerVersion(VersionNumber(GetAppVersion()), fVersionFile.version) &&
                         !fVersionFile.signature.isEmpty()
                     ? Check::Newer
                     : Check::NotNewer;
    }
    fVersionText.clear();
    emit checked();
}

void TUpdateChecker::downloadProgram() {
    // A running check or download makes this a no-op, and no downloaded() signal follows.
    if (busy())
        return;
    fDownload = Download::None;
    fProgramFile.clear();
    fFailure.clear();
    fDownloading = true;
    const QUrl url = programFileUrl();
    const QString folder = UpdateDownloadFolder();
    // Programs fetched by earlier runs (started or not) are not needed any more.
    const QDir dir(folder);
    // Old files are removed even if this attempt then fails.
    for (const QString& old : dir.entryList({QStringLiteral("*.download")}, QDir::Files))
        QFile::remove(dir.filePath(old));
    fTemp = std::make_unique<QTemporaryFile>(
        dir.filePath(QFileInfo(url.path()).fileName() + QStringLiteral("-XXXXXX.download")));
    QString problem;
    // fJob is used only when fCheck is Newer. Only versionArrived sets Newer, and it runs after
    // the job exists.
    if (fCheck != Check::Newer || !fSite.usable())
        problem = QStringLiteral("Es wurde keine neuere Version gefunden.");
    else if (!IsAllowedUpdateAddress(url))
        problem = QStringLiteral("Die Update-Adresse ist nicht sicher (nur HTTPS ist erlaubt).");
    else if (!fTemp->open())
        problem = fTemp->errorString();
    if (!problem.isEmpty()) {
        fFailure = problem;
        // The temp file is closed without being created, or is removed together with its object.
        fTemp.reset();
        QMetaObject::invokeMethod(
            this,
            [this] {
                fDownloading = false;
                fDownload = Download::Failed;
                emit downloaded();
            },
            Qt::QueuedConnection);
        return;
    }
    TDownloadJob::Options options;
    options.timeoutMs = fSite.timeoutMs;
    options.maxBytes = fSite.maxProgramBytes;
    options.redirects = TDownloadJob::Redirects::HttpsOnly;
    fJob->start(url, fTemp.get(), options);
}

void TUpdateChecker::programArrived() {
    fDownloading = false;
    const TDownloadJob::Outcome outcome = fJob->outcome();
    if (outcome == TDownloadJob::Outcome::Cancelled) {
        fDownload = Download::Cancelled;
        fFailure = reason(*fJob);
    } else if (outcome != TDownloadJob::Outcome::Done || !fTemp->flush()) {
        fDownload = Download::Failed;
        fFailure = outcome == TDownloadJob::Outcome::Done ? fTemp->errorString() : reason(*fJob);
    } else {
        const qint64 size = fTemp->size();
        // The file is memory-mapped so the whole program can be verified in one call. If mapping
        // fails for a non-empty file, the download counts as not verified.
        uchar* data = size > 0 ? fTemp->map(0, size) : nullptr;
        const bool verified = (size == 0 || data) &&
                              VerifySignature(data, size, fVersionFile.signature, fSite.publicKey);
        if (data)
            fTemp->unmap(data);
        if (verified) {
            // Turning auto-remove off before reset() is what keeps the verified file on disk.
            fTemp->setAutoRemove(false);
            fTemp->close();
            fProgramFile = fTemp->fileName();
            // Owner-only read, write and execute, so the user can start the program.
            QFile::setPermissions(fProgramFile, QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadUser |
                                                    QFile::WriteUser | QFile::ExeUser);
            fDownload = Download::Verified;
        } else {
            qCWarning(lcServices) << "downloaded program does not match its signature";
            fDownload = Download::NotVerified;
            fFailure = QStringLiteral(
                "Der Download konnte nicht überprüft werden.\r\nDie Datei wurde gelöscht.");
        }
    }
    // Closing removes every file that was not verified.
    fTemp.reset();
    emit downloaded();
}

void TUpdateChecker::cancel() {
    // Does nothing when no job exists or the job is idle.
    if (fJob && fJob->running())
        fJob->cancel();
}

} // namespace tavo
