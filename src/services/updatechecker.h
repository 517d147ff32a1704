// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The internet update's site and its rules: where the version file and the program file lie,
// how the version file is read, when an offered version counts as newer, and how a downloaded
// program is checked against its Ed25519 signature before anyone may start it.
//
// Only HTTPS addresses are fetched (plain HTTP only on the loopback address), every request has
// a time limit and a size limit, and redirects lead only to HTTPS. A build or a settings store
// without a site and a key makes no request at all.

#include "services/downloadjob.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class QTemporaryFile;

namespace tavo {

class GameSettings;

inline constexpr qint64 kMaxVersionFileBytes = 64 * 1024;
// The build's limit for the program file unless the build sets its own.
inline constexpr qint64 kDefaultMaxProgramBytes = 256LL * 1024 * 1024;

// Where the update comes from and how it is checked.
struct TUpdateSite {
    // Scheme and host (and port) of the maker's site, e.g. "https://www.example.org".
    QString base;
    // The site's Ed25519 public key, 32 bytes; empty when none is configured.
    QByteArray publicKey;
    qint64 maxProgramBytes = kDefaultMaxProgramBytes;
    int timeoutMs = kDownloadTimeoutMs;

    // The build's settings, each replaced by the stored "UpdateBase" / "UpdateKey" when set.
    static TUpdateSite fromSettings(const GameSettings& settings);
    // A base address and a valid key: only then is anything fetched.
    bool usable() const;
};

// What a version file says. Missing or malformed entries keep these defaults.
struct TVersionFile {
    int version = -1;     // "Version": the offered version's digits (1600 for 1.6.0.0)
    QString newVersion;   // "NewVersion": the offered version as shown (empty when missing)
    QByteArray signature; // "Signature": the program file's signature (empty when missing or bad)
};

// Reads the section "PEMU" of a Windows INI text (names in any letter case; the first of
// repeated keys counts). Never fails: unreadable text gives the defaults.
TVersionFile ReadVersionFile(const QByteArray& text);
// The version's four numbers written without the dots (1590 for 1.5.9.0); 0 when that is not a
// number.
int VersionNumber(const QString& version);
// Newer exactly when local < remote < local + 999.
bool IsNewerVersion(int local, int remote);
// The 32 key bytes from base64 text: the raw key, or the DER public key file that OpenSSL
// writes. Empty for anything else.
QByteArray DecodePublicKey(const QString& text);
// True when signature is the Ed25519 signature of data under publicKey (32 bytes).
bool VerifySignature(const uchar* data, qint64 size, const QByteArray& signature,
                     const QByteArray& publicKey);
// HTTPS, or plain HTTP to a loopback address.
bool IsAllowedUpdateAddress(const QUrl& url);
// The folder of downloaded programs: in the user's own cache, readable by the user alone.
QString UpdateDownloadFolder();

class TUpdateChecker : public QObject {
    Q_OBJECT

public:
    enum class Check {
        None,          // not checked yet, or running
        NotConfigured, // no site or no key: nothing was fetched
        Newer,         // a newer, signed version is offered
        NotNewer,      // the version file offers nothing newer, or carries no signature
        Unavailable,   // the version file could not be fetched; failure() says why
    };
    enum class Download {
        None,        // not downloaded yet, or running
        Verified,    // programFile() holds the verified program, executable by the user
        Cancelled,   // cancel() was called
        Failed,      // the download failed; failure() says why
        NotVerified, // the signature did not match: the file was deleted
    };

    // category: the site's folder below "/downloads/" ("spiele").
    TUpdateChecker(const TUpdateSite& site, const QString& category, QObject* parent = nullptr);
    ~TUpdateChecker() override;

    const TUpdateSite& site() const { return fSite; }
    // base + "/downloads/" + category + "/" + the program's name in lower case + ".ini".
    QUrl versionFileUrl() const;
    // base + "/downloads/" + category + "/" + the executable's file name.
    QUrl programFileUrl() const;

    // Fetches and reads the version file; checked follows (at once from the event loop when
    // the site is not usable).
    void checkVersion();
    Check check() const { return fCheck; }
    const TVersionFile& versionFile() const { return fVersionFile; }
    // "NewVersion" of the version file, or the own version's digits when it has none.
    QString newVersion() const;

    // Downloads the program file of a Newer check into a private file and checks its
    // signature; downloaded follows.
    void downloadProgram();
    Download download() const { return fDownload; }
    // The verified program's full name; the caller owns the file from now on.
    QString programFile() const { return fProgramFile; }

    // Ends a running check or download (its result becomes Unavailable / Cancelled).
    void cancel();
    bool busy() const;
    // Why the check or the download failed, in German for the player; empty otherwise.
    QString failure() const { return fFailure; }

signals:
    void checked();
    void progress(qint64 received, qint64 total);
    void downloaded();

private:
    QUrl fileUrl(const QString& fileName) const;
    QString reason(const TDownloadJob& job) const;
    void versionArrived();
    void programArrived();

    TUpdateSite fSite;
    QString fCategory;
    TDownloadJob* fJob = nullptr;
    Check fCheck = Check::None;
    Download fDownload = Download::None;
    TVersionFile fVersionFile;
    QByteArray fVersionText;
    std::unique_ptr<QTemporaryFile> fTemp;
    QString fProgramFile;
    QString fFailure;
    bool fChecking = false;
    bool fDownloading = false;
};

} // namespace tavo
