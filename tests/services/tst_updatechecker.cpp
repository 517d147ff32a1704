// SPDX-License-Identifier: GPL-3.0-or-later
// The update's rules: reading the version file, the newer-version decision, the signature, the
// addresses it may fetch, and the check and download against a site on the loopback address.

#include "updatefixture.h"

#include "services/downloadjob.h"
#include "services/services.h"
#include "services/updatechecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace tavo;
using namespace tavo::test;

namespace {

// The version number of this build. Rows built from it follow the real build number, not a fixed
// one, and malformed files must never count as newer than it.
const int kOwn = VersionNumber(GetAppVersion());

// A program file the tests serve: 100 kB, so that it arrives in several parts.
QByteArray programBody() {
    // Appends decimal counters and spaces until the body holds at least 100 KiB. Each call gives
    // the same bytes, so a later call can stand for what was served and signed.
    QByteArray body;
    for (int i = 0; body.size() < 100 * 1024; ++i)
        body += QByteArray::number(i) + ' ';
    return body;
}

// Lists only plain files, not subfolders. The download tests expect one file after a verified
// download and none after any other outcome.
QStringList downloadFolderFiles() {
    return QDir(UpdateDownloadFolder()).entryList(QDir::Files);
}

} // namespace

// The first group calls the reading, decision, key, signature and address functions directly. The
// second group runs a TUpdateChecker against the loopback site from the fixture.
class TestUpdateChecker : public QObject {
    Q_OBJECT

private slots:
    void init();

    void versionDecision_data();
    void versionDecision();
    void malformedVersionFiles_data();
    void malformedVersionFiles();
    void mutatedVersionFilesNeverCrash();
    void publicKeyForms_data();
    void publicKeyForms();
    void signature_data();
    void signature();
    void allowedAddresses_data();
    void allowedAddresses();

    void notConfiguredAsksNothing_data();
    void notConfiguredAsksNothing();
    void check_data();
    void check();
    void download_data();
    void download();
    void progressWithAndWithoutSize_data();
    void progressWithAndWithoutSize();
    void cancelDuringDownload();
    void overHttps_data();
    void overHttps();

private:
    TUpdateSite siteFor(const UpdateSite& server) const;
    // Runs a check against the server; true when it ended in time.
    bool runCheck(TUpdateChecker& checker);
    // Like runCheck, but for the downloaded signal after downloadProgram.
    bool runDownload(TUpdateChecker& checker);

    // One key pair for the whole object. The _data functions sign with it and siteFor hands its
    // public key to the checker, so both sides agree in every row.
    TestKey key_;
    // Replaced in init before each row; destroying the old site also closes its port.
    std::unique_ptr<UpdateSite> server_;
};

// Qt runs init before each row of each test. Every row therefore starts with a new site whose two
// answers are not-found and whose request list is empty, and with no download folder left from an
// earlier row.
void TestUpdateChecker::init() {
    server_ = std::make_unique<UpdateSite>();
    QDir(UpdateDownloadFolder()).removeRecursively();
}

// The 1 MiB program limit fits the 100 KiB body but not the 2 MiB and announced-gigabyte answers
// of the download rows.
TUpdateSite TestUpdateChecker::siteFor(const UpdateSite& server) const {
    TUpdateSite site;
    site.base = server.base();
    site.publicKey = key_.publicKey();
    site.timeoutMs = 2000;
    site.maxProgramBytes = 1024 * 1024;
    return site;
}

bool TestUpdateChecker::runCheck(TUpdateChecker& checker) {
    QSignalSpy checked(&checker, &TUpdateChecker::checked);
    checker.checkVersion();
    // True only when exactly one checked signal arrives within 10 seconds and the checker is no
    // longer busy afterwards.
    return checked.wait(10000) && checked.size() == 1 && !checker.busy();
}

bool TestUpdateChecker::runDownload(TUpdateChecker& checker) {
    QSignalSpy downloaded(&checker, &TUpdateChecker::downloaded);
    checker.downloadProgram();
    return downloaded.wait(10000) && downloaded.size() == 1 && !checker.busy();
}

// ---- Reading and deciding -----------------------------------------------------------------

void TestUpdateChecker::versionDecision_data() {
    // The rows fix the newer rule: the site's number must exceed the local one by 1 to 998. With
    // 1590, the number 2588 counts and 2589 does not. The own rows carry no signature and still
    // decide as expected, so the decision rests on the numbers alone.
    QTest::addColumn<int>("local");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<QString>("newVersion");
    const QByteArray sig = "Signature=" + QByteArray(64, 's').toBase64() + "\r\n";
    // Version 1.5.9.0 of the game.
    QTest::addRow("1600 is newer than 1590")
        << 1590 << "[PEMU]\r\nVersion=1600\r\nNewVersion=1.6.0.0\r\n" + sig << true << "1.6.0.0";
    QTest::addRow("the same number is not")
        << 1590 << "[PEMU]\r\nVersion=1590\r\n" + sig << false << "";
    QTest::addRow("998 above is newer") << 1590 << "[PEMU]\r\nVersion=2588\r\n" + sig << true << "";
    QTest::addRow("999 above is not") << 1590 << "[PEMU]\r\nVersion=2589\r\n" + sig << false << "";
    QTest::addRow("older is not") << 1590 << "[PEMU]\r\nVersion=1589\r\n" + sig << false << "";
    // Without a Version key the file gives no number and is not newer, yet NewVersion is still
    // read.
    QTest::addRow("Version missing")
        << 1590 << "[PEMU]\r\nNewVersion=9.9\r\n" + sig << false << "9.9";
    QTest::addRow("no section PEMU") << 1590 << "[Other]\r\nVersion=1600\r\n" + sig << false << "";
    // Only keys inside the section named PEMU count. The 1600 in the other section is ignored, and
    // the 1500 in PEMU is older.
    QTest::addRow("Version in another section")
        << 1590 << "[Other]\r\nVersion=1600\r\n[PEMU]\r\nVersion=1500\r\n" + sig << false << "";
    // Section and key names match in any letter case, and spaces around the value are dropped, so
    // " 1600 " reads as 1600.
    QTest::addRow("names in any letter case")
        << 1590 << "[pemu]\r\nVERSION = 1600 \r\nnewversion= 1.6.0.0\r\n" + sig << true
        << "1.6.0.0";
    // These lines end in \n alone. Of the two Version keys, the first one, 1600, is read, which
    // makes the file newer than 1590; the second one, 1000, would not.
    QTest::addRow("the first of repeated keys")
        << 1590 << "[PEMU]\nVersion=1600\nVersion=1000\n" + sig << true << "";
    // This build's own number.
    QTest::addRow("own + 1") << kOwn << "[PEMU]\r\nVersion=" + QByteArray::number(kOwn + 1) + "\r\n"
                             << true << "";
    QTest::addRow("own") << kOwn << "[PEMU]\r\nVersion=" + QByteArray::number(kOwn) + "\r\n"
                         << false << "";
    // 2147483647 − 2147483000 = 647, inside the window. The site's number is the largest int, so
    // the row expects true right at the int limit.
    QTest::addRow("near the largest number")
        << 2147483000 << QByteArray("[PEMU]\r\nVersion=2147483647\r\n") << true << "";
}

void TestUpdateChecker::versionDecision() {
    QFETCH(int, local);
    QFETCH(QByteArray, text);
    QFETCH(bool, newer);
    QFETCH(QString, newVersion);
    const TVersionFile file = ReadVersionFile(text);
    QCOMPARE(IsNewerVersion(local, file.version), newer);
    QCOMPARE(file.newVersion, newVersion);
}

// Every text here must yield version -1 and no signature. A signature line that is not valid
// base64, or is too short (63 bytes here), is dropped.
void TestUpdateChecker::malformedVersionFiles_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("binary") << QByteArray("\x00\xff\xfe[PEMU\x00]=\x01", 12);
    QTest::addRow("section never closed") << QByteArray("[PEMU\nVersion=1600\n");
    QTest::addRow("empty section name") << QByteArray("[]\nVersion=1600\n");
    QTest::addRow("not a number") << QByteArray("[PEMU]\nVersion=1.6.0.0\n");
    QTest::addRow("too large a number") << QByteArray("[PEMU]\nVersion=99999999999999999999\n");
    QTest::addRow("key without a name") << QByteArray("[PEMU]\n=1600\n");
    QTest::addRow("commented out") << QByteArray("[PEMU]\n;Version=1600\n");
    QTest::addRow("bad base64 signature") << QByteArray("[PEMU]\nSignature=@@@@\n");
    QTest::addRow("short signature") << "[PEMU]\nSignature=" + QByteArray(63, 's').toBase64();
    // The fixed seed 14 gives the same megabyte of random bytes on every run, so a failure can be
    // repeated.
    QTest::addRow("1 MB of garbage") << [] {
        QByteArray junk(1024 * 1024, '\0');
        QRandomGenerator random(14);
        for (char& c : junk)
            c = char(random.bounded(256));
        return junk;
    }();
}

void TestUpdateChecker::malformedVersionFiles() {
    QFETCH(QByteArray, text);
    const TVersionFile file = ReadVersionFile(text);
    // -1 marks a missing or unreadable number, and IsNewerVersion must reject it even against the
    // build's own number.
    QCOMPARE(file.version, -1);
    QVERIFY(file.signature.isEmpty());
    QVERIFY(!IsNewerVersion(kOwn, file.version));
}

void TestUpdateChecker::mutatedVersionFilesNeverCrash() {
    // A valid file with a 64-byte signature is changed at random. Whatever survives, the reader
    // must not crash, and any signature it returns must have exactly 64 bytes. The seed 4711
    // repeats the same 5000 rounds on every run.
    const QByteArray valid = versionFile(kOwn + 1, QStringLiteral("9.9.9.9"), QByteArray(64, 'k'));
    QRandomGenerator random(4711);
    for (int round = 0; round < 5000; ++round) {
        QByteArray text = valid;
        // bounded(1, 8) gives 1 to 7 edits per round. The inner loop stops early if deletions
        // empty the text.
        const int edits = int(random.bounded(1, 8));
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const auto at = qsizetype(random.bounded(int(text.size())));
            switch (random.bounded(3)) {
            case 0:
                text[at] = char(random.bounded(256));
                break;
            case 1:
                // Deletes 1 to 10 bytes; QByteArray::remove shortens the count when it runs past
                // the end.
                text.remove(at, 1 + random.bounded(10));
                break;
            default:
                // bounded(8) also reaches index 7, the literal's terminating zero, so a NUL byte
                // can be inserted besides the seven visible characters.
                text.insert(at, "[]=;\r\n\""[random.bounded(8)]);
            }
        }
        const TVersionFile file = ReadVersionFile(text);
        QVERIFY(file.signature.isEmpty() || file.signature.size() == 64);
    }
}

void TestUpdateChecker::publicKeyForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // DecodePublicKey must give the raw 32-byte key for three forms: the bare key in base64, the
    // key behind a fixed DER prefix, and that DER inside PEM lines. Any other text gives an empty
    // array.
    const QByteArray raw = key_.publicKey();
    const QByteArray der = QByteArray::fromHex("302a300506032b6570032100") + raw;
    QTest::addRow("raw key") << QString::fromLatin1(raw.toBase64()) << true;
    QTest::addRow("DER public key file") << QString::fromLatin1(der.toBase64()) << true;
    QTest::addRow("PEM public key file")
        << "-----BEGIN PUBLIC KEY-----\n" + QString::fromLatin1(der.toBase64()) +
               "\n-----END PUBLIC KEY-----\n"
        << true;
    QTest::addRow("empty") << "" << false;
    QTest::addRow("31 bytes") << QString::fromLatin1(raw.left(31).toBase64()) << false;
    // This prefix differs from the accepted one in a single byte, so the prefix must match
    // exactly, not just in length.
    QTest::addRow("DER of another key type")
        << QString::fromLatin1(
               QByteArray(QByteArray::fromHex("302a300506032b6571032100") + raw).toBase64())
        << false;
    QTest::addRow("not base64") << "kein Schlüssel" << false;
}

void TestUpdateChecker::publicKeyForms() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(DecodePublicKey(text), valid ? key_.publicKey() : QByteArray());
}

void TestUpdateChecker::signature_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QByteArray>("publicKey");
    QTest::addColumn<bool>("verified");
    const QByteArray data = programBody();
    const QByteArray good = key_.sign(data);
    QByteArray tampered = data;
    // Changing byte 500 of the 100 KiB body must break the signature made over the original.
    tampered[500] = 'X';
    QTest::addRow("signed") << data << good << key_.publicKey() << true;
    // An empty input that was signed still verifies, so a zero length counts as data.
    QTest::addRow("empty file signed") << QByteArray() << key_.sign({}) << key_.publicKey() << true;
    QTest::addRow("tampered file") << tampered << good << key_.publicKey() << false;
    // One appended byte breaks it too, so the whole length is covered, not only the signed prefix.
    QTest::addRow("one byte more") << data + 'x' << good << key_.publicKey() << false;
    // A fresh TestKey is a second key pair, whose public key must not accept the first key's
    // signature.
    QTest::addRow("wrong key") << data << good << TestKey().publicKey() << false;
    QTest::addRow("no signature") << data << QByteArray() << key_.publicKey() << false;
    QTest::addRow("no key") << data << good << QByteArray() << false;
}

void TestUpdateChecker::signature() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, signature);
    QFETCH(QByteArray, publicKey);
    QFETCH(bool, verified);
    QCOMPARE(VerifySignature(reinterpret_cast<const uchar*>(data.constData()), data.size(),
                             signature, publicKey),
             verified);
}

void TestUpdateChecker::allowedAddresses_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    QTest::addRow("https") << "https://www.example.org/downloads/x" << true;
    QTest::addRow("http to 127.0.0.1") << "http://127.0.0.1:8080/x" << true;
    QTest::addRow("http to another loopback") << "http://127.8.9.10/x" << true;
    QTest::addRow("http to localhost") << "http://localhost/x" << true;
    QTest::addRow("http to ::1") << "http://[::1]:99/x" << true;
    QTest::addRow("http to a web site") << "http://www.example.org/x" << false;
    QTest::addRow("http to a private address") << "http://192.168.1.1/x" << false;
    QTest::addRow("loopback look-alike name") << "http://127.0.0.1.example.org/x" << false;
    QTest::addRow("ftp") << "ftp://127.0.0.1/x" << false;
    QTest::addRow("local file") << "file:///tmp/x" << false;
    QTest::addRow("no host") << "https:///x" << false;
}

void TestUpdateChecker::allowedAddresses() {
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(IsAllowedUpdateAddress(QUrl(url)), allowed);
}

// ---- Against the site ---------------------------------------------------------------------

void TestUpdateChecker::notConfiguredAsksNothing_data() {
    // Each row lacks one part of the setup: the base address, the key, or a proper key, with 16
    // bytes in place of the 32-byte one.
    QTest::addColumn<bool>("withBase");
    QTest::addColumn<QByteArray>("publicKey");
    QTest::addRow("no site") << false << key_.publicKey();
    QTest::addRow("no key") << true << QByteArray();
    QTest::addRow("a key of the wrong size") << true << QByteArray(16, 'k');
}

void TestUpdateChecker::notConfiguredAsksNothing() {
    QFETCH(bool, withBase);
    QFETCH(QByteArray, publicKey);
    // The site would offer a newer, signed file, so only the missing setup can explain a
    // NotConfigured result.
    server_->version = SiteAnswer::ok(versionFile(kOwn + 1, {}, key_.sign("x")));
    TUpdateSite site = siteFor(*server_);
    if (!withBase)
        site.base.clear();
    site.publicKey = publicKey;
    TUpdateChecker checker(site, QStringLiteral("spiele"));
    // Even when nothing is asked, the checker emits checked once and ends up not busy.
    QVERIFY(runCheck(checker));
    QCOMPARE(checker.check(), TUpdateChecker::Check::NotConfigured);
    QVERIFY(checker.failure().isEmpty());
    // The download either never reports or reports Failed. In both cases the site's request list
    // must stay empty.
    QVERIFY(!runDownload(checker) || checker.download() == TUpdateChecker::Download::Failed);
    QVERIFY(server_->requests.isEmpty());
}

// Rows pair a site answer with the expected Check value, a piece of the failure text and whether
// the site got a request. An empty failure column matches any text, since every string contains
// the empty one.
void TestUpdateChecker::check_data() {
    QTest::addColumn<SiteAnswer>("answer");
    QTest::addColumn<QString>("base"); // empty: the test site
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("asked");
    const QByteArray sig = key_.sign(programBody());
    using C = TUpdateChecker::Check;
    QTest::addRow("newer and signed")
        << SiteAnswer::ok(versionFile(kOwn + 10, QStringLiteral("1.0.0.0"), sig)) << ""
        << int(C::Newer) << "" << true;
    QTest::addRow("not newer") << SiteAnswer::ok(versionFile(kOwn, {}, sig)) << ""
                               << int(C::NotNewer) << "" << true;
    // A newer number without a signature counts as NotNewer, so the number alone does not make an
    // update newer.
    QTest::addRow("newer without a signature")
        << SiteAnswer::ok(versionFile(kOwn + 10, {}, {})) << "" << int(C::NotNewer) << "" << true;
    QTest::addRow("version file missing")
        << SiteAnswer::notFound() << "" << int(C::Unavailable) << "" << true;
    // Stall reads the request and answers nothing. With the 1000 ms timeout set in check, the
    // checker gives up with the no-data failure.
    QTest::addRow("server stalls") << SiteAnswer{SiteAnswer::Stall, {}, {}, {}} << ""
                                   << int(C::Unavailable) << "Sekunden lang keine Daten" << true;
    // A megabyte of '#' overflows the limit for the version file. This happens whether the length
    // is announced or the body just streams until the connection closes.
    QTest::addRow("1 MB of garbage") << SiteAnswer::ok(QByteArray(1024 * 1024, '#')) << ""
                                     << int(C::Unavailable) << "mehr Daten als erlaubt" << true;
    QTest::addRow("1 MB of garbage, size not told")
        << SiteAnswer{SiteAnswer::BodyUnsized, {}, QByteArray(1024 * 1024, '#'), {}} << ""
        << int(C::Unavailable) << "mehr Daten als erlaubt" << true;
    QTest::addRow("redirect to http")
        << SiteAnswer{SiteAnswer::Redirect, {}, {}, "http://127.0.0.1:1/other.ini"} << ""
        << int(C::Unavailable) << "Weiterleitung" << true;
    // The base is replaced by a plain-http web address, which is refused before any connection, so
    // the loopback site sees no request.
    QTest::addRow("plain http to a web site") << SiteAnswer::notFound() << "http://www.example.org"
                                              << int(C::Unavailable) << "nur HTTPS" << false;
}

void TestUpdateChecker::check() {
    QFETCH(SiteAnswer, answer);
    QFETCH(QString, base);
    QFETCH(int, expected);
    QFETCH(QString, failure);
    QFETCH(bool, asked);
    server_->version = answer;
    TUpdateSite site = siteFor(*server_);
    // The short timeout keeps the stall row to about a second.
    site.timeoutMs = 1000;
    if (!base.isEmpty())
        site.base = base;
    TUpdateChecker checker(site, QStringLiteral("spiele"));
    QVERIFY(runCheck(checker));
    QCOMPARE(int(checker.check()), expected);
    // An Unavailable row with an empty failure column, such as the missing file, accepts any
    // failure text. Every other row must have none.
    if (failure.isEmpty() && expected != int(TUpdateChecker::Check::Unavailable))
        QVERIFY(checker.failure().isEmpty());
    QVERIFY2(checker.failure().contains(failure), qPrintable(checker.failure()));
    QCOMPARE(!server_->requests.isEmpty(), asked);
    // The version file is asked for under /downloads/, then the folder name passed to the checker,
    // then the app name in lower case with .ini.
    if (asked)
        QCOMPARE(server_->requests.first(),
                 "/downloads/spiele/" + GetAppName().toLower().toUtf8() + ".ini");
}

// Each row sets the program answer and the signature that the version file carries. The version
// file itself is always valid and newer.
void TestUpdateChecker::download_data() {
    QTest::addColumn<SiteAnswer>("answer");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("failure");
    using D = TUpdateChecker::Download;
    const QByteArray body = programBody();
    QByteArray tampered = body;
    // The last byte is changed, so the signature check must cover the body's end.
    tampered[body.size() - 1] = '!';
    QTest::addRow("signed program")
        << SiteAnswer::ok(body) << key_.sign(body) << int(D::Verified) << "";
    QTest::addRow("tampered program")
        << SiteAnswer::ok(tampered) << key_.sign(body) << int(D::NotVerified) << "nicht überprüft";
    QTest::addRow("signed with another key")
        << SiteAnswer::ok(body) << TestKey().sign(body) << int(D::NotVerified) << "nicht überprüft";
    QTest::addRow("program missing")
        << SiteAnswer::notFound() << key_.sign(body) << int(D::Failed) << "";
    // The announced gigabyte is far above the 1 MiB limit from siteFor. The unsized 2 MiB body
    // gives no length, so it can only be caught while it streams.
    QTest::addRow("larger than the limit, announced")
        << SiteAnswer{SiteAnswer::HugeAnnounced, {}, {}, {}} << key_.sign(body) << int(D::Failed)
        << "mehr Daten als erlaubt";
    QTest::addRow("larger than the limit, not announced")
        << SiteAnswer{SiteAnswer::BodyUnsized, {}, QByteArray(2 * 1024 * 1024, 'M'), {}}
        << key_.sign(body) << int(D::Failed) << "mehr Daten als erlaubt";
    // Slow sends half the body and then stalls, so the 1000 ms timeout ends it.
    QTest::addRow("stalls half-way")
        << SiteAnswer{SiteAnswer::Slow, {}, body, {}} << key_.sign(body) << int(D::Failed)
        << "Sekunden lang keine Daten";
    QTest::addRow("redirect to http")
        << SiteAnswer{SiteAnswer::Redirect, {}, {}, "http://127.0.0.1:1/Tavo64"} << key_.sign(body)
        << int(D::Failed) << "Weiterleitung";
}

void TestUpdateChecker::download() {
    QFETCH(SiteAnswer, answer);
    QFETCH(QByteArray, signature);
    QFETCH(int, expected);
    QFETCH(QString, failure);
    // The signature belongs to the program, so even one from another key leaves the check at
    // Newer. It decides only the download's result.
    server_->version = SiteAnswer::ok(versionFile(kOwn + 1, QStringLiteral("9.0.0.0"), signature));
    server_->program = answer;
    TUpdateSite site = siteFor(*server_);
    site.timeoutMs = 1000;
    TUpdateChecker checker(site, QStringLiteral("spiele"));
    QVERIFY(runCheck(checker));
    QCOMPARE(checker.check(), TUpdateChecker::Check::Newer);
    QCOMPARE(checker.newVersion(), QStringLiteral("9.0.0.0"));
    QVERIFY(runDownload(checker));
    QCOMPARE(int(checker.download()), expected);
    QVERIFY2(checker.failure().contains(failure), qPrintable(checker.failure()));
    // The second request is the program, named after this test's own executable file. If that
    // request never came, requests.value(1) gives an empty array and the compare fails.
    QCOMPARE(server_->requests.value(1),
             "/downloads/spiele/" +
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8());
    if (expected == int(TUpdateChecker::Download::Verified)) {
        const QString file = checker.programFile();
        QFile program(file);
        QVERIFY(program.open(QIODevice::ReadOnly));
        QCOMPARE(program.readAll(), programBody());
        QCOMPARE(QFileInfo(file).absolutePath(),
                 QFileInfo(UpdateDownloadFolder()).absoluteFilePath());
        // Executable and readable by the user alone, in a folder of the user alone.
        QCOMPARE(QFileInfo(file).permissions().toInt() & 0x0777, 0x0700);
        // Qt's permission flags keep one hex digit each for owner, user, group and other. The mask
        // 0x0777 drops the owner digit, and 0x0700 means user read, write and execute with nothing
        // for group or others.
        QCOMPARE(QFileInfo(UpdateDownloadFolder()).permissions().toInt() & 0x0777, 0x0700);
        // Exactly one file, the verified program, with nothing partial beside it.
        QCOMPARE(downloadFolderFiles().size(), 1);
    } else {
        // Every other outcome leaves no program path and no file, partial or whole, in the folder.
        // The message lists any files that remain.
        QVERIFY(checker.programFile().isEmpty());
        QVERIFY2(downloadFolderFiles().isEmpty(), qPrintable(downloadFolderFiles().join(u' ')));
    }
}

void TestUpdateChecker::progressWithAndWithoutSize_data() {
    QTest::addColumn<bool>("sized");
    QTest::addRow("size announced") << true;
    QTest::addRow("size unknown") << false;
}

void TestUpdateChecker::progressWithAndWithoutSize() {
    QFETCH(bool, sized);
    const QByteArray body = programBody();
    server_->version = SiteAnswer::ok(versionFile(kOwn + 1, {}, key_.sign(body)));
    // The unsized answer streams the body and closes the connection, so no total is known.
    server_->program =
        sized ? SiteAnswer::ok(body) : SiteAnswer{SiteAnswer::BodyUnsized, {}, body, {}};
    TUpdateChecker checker(siteFor(*server_), QStringLiteral("spiele"));
    QVERIFY(runCheck(checker));
    // The spy starts after the check, so it records only the download's progress.
    QSignalSpy progress(&checker, &TUpdateChecker::progress);
    QVERIFY(runDownload(checker));
    QCOMPARE(checker.download(), TUpdateChecker::Download::Verified);
    QVERIFY(!progress.isEmpty());
    const QList<QVariant> last = progress.last();
    // The last report gives the bytes received and the total. Received is the full body in both
    // rows; the total is the body size, or -1 when none was announced.
    QCOMPARE(last.at(0).toLongLong(), qint64(body.size()));
    QCOMPARE(last.at(1).toLongLong(), sized ? qint64(body.size()) : qint64(-1));
    // The version file's own progress is not the program's.
    for (const QList<QVariant>& p : progress)
        QVERIFY(p.at(1).toLongLong() == last.at(1).toLongLong());
}

void TestUpdateChecker::cancelDuringDownload() {
    const QByteArray body = programBody();
    server_->version = SiteAnswer::ok(versionFile(kOwn + 1, {}, key_.sign(body)));
    // Slow sends half the body and then waits. The 30-second timeout is far beyond the waits here,
    // so only cancel can end the download.
    server_->program = SiteAnswer{SiteAnswer::Slow, {}, body, {}};
    TUpdateSite site = siteFor(*server_);
    site.timeoutMs = 30000;
    TUpdateChecker checker(site, QStringLiteral("spiele"));
    QVERIFY(runCheck(checker));
    QSignalSpy progress(&checker, &TUpdateChecker::progress);
    QSignalSpy downloaded(&checker, &TUpdateChecker::downloaded);
    checker.downloadProgram();
    // The first progress signal shows the download is under way before cancel is called.
    QVERIFY(progress.wait(5000));
    checker.cancel();
    // Cancelling must still emit downloaded within 2 seconds, with the Cancelled result and the
    // fixed failure text.
    QVERIFY(downloaded.wait(2000));
    QCOMPARE(checker.download(), TUpdateChecker::Download::Cancelled);
    QCOMPARE(checker.failure(), QStringLiteral("Abbruch durch Benutzer"));
    // The partly received file is removed as well.
    QVERIFY(downloadFolderFiles().isEmpty());
}

// The same check and download from an HTTPS site with a certificate of its own: refused until
// the test trusts that certificate, then verified end to end. Certificate checking is never
// switched off; the only way in is an extra trusted certificate.
void TestUpdateChecker::overHttps_data() {
    QTest::addColumn<bool>("trusted");
    QTest::addRow("certificate not trusted") << false;
    QTest::addRow("certificate trusted by the test") << true;
}

void TestUpdateChecker::overHttps() {
    QFETCH(bool, trusted);
    // Being static, the certificate is made once, so the openssl tool runs only for the first row.
    // When the tool cannot make it, every row is skipped.
    static const TestCertificate certificate;
    if (certificate.isNull())
        QSKIP("the openssl tool could not make a certificate");
    UpdateSite site(&certificate);
    QVERIFY(site.base().startsWith(u"https://127.0.0.1:"));
    const QByteArray body = programBody();
    site.version =
        SiteAnswer::ok(versionFile(kOwn + 1, QStringLiteral("9.0.0.0"), key_.sign(body)));
    site.program = SiteAnswer::ok(body);
    // Only the second row trusts the certificate; in the first, the handshake must fail because
    // the site's certificate is signed by itself.
    SetExtraTrustedCertificates(trusted ? QList<QSslCertificate>{certificate.certificate}
                                        : QList<QSslCertificate>{});
    // The guard clears the extra certificates when the function returns, also after a failed
    // QVERIFY, so later tests start without them.
    const auto untrust = qScopeGuard([] { SetExtraTrustedCertificates({}); });

    TUpdateChecker checker(siteFor(site), QStringLiteral("spiele"));
    QVERIFY(runCheck(checker));
    if (!trusted) {
        QCOMPARE(checker.check(), TUpdateChecker::Check::Unavailable);
        QVERIFY(site.requests.isEmpty()); // nothing was said over the untrusted connection
        return;
    }
    QCOMPARE(checker.check(), TUpdateChecker::Check::Newer);
    QVERIFY(runDownload(checker));
    QCOMPARE(checker.download(), TUpdateChecker::Download::Verified);
    QFile program(checker.programFile());
    QVERIFY(program.open(QIODevice::ReadOnly));
    QCOMPARE(program.readAll(), body);
    // Two requests, the version file and the program, both over the trusted connection.
    QCOMPARE(site.requests.size(), 2);
}

QTEST_GUILESS_MAIN(TestUpdateChecker)
#include "tst_updatechecker.moc"
