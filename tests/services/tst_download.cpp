// SPDX-License-Identifier: GPL-3.0-or-later
// Downloads against a small HTTP server on the loopback address.

#include "requestreader.h"
#include "services/services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace tavo;
using tavo::test::answerRequests;

namespace {

// Body of /ok, and also what /redirect must lead to; its lines end in CR LF.
const QByteArray kVersionFile = "[Version]\r\nVersion=1.5.9.0\r\n";

// Answers by path: /ok, /big, /missing, /redirect, /truncated; /silent never answers.
class TinyHttpServer : public QObject {
public:
    // Every complete request on server_'s connections is passed to serve by its path; the
    // connections are children of this object.
    TinyHttpServer() {
        answerRequests(&server_, this,
                       [](QTcpSocket* socket, const QByteArray& path) { serve(socket, path); });
    }
    // Without a port, listen picks a free one; url reads it back, so it is valid only after this
    // succeeded.
    bool listen() { return server_.listen(QHostAddress::LocalHost); }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(server_.serverPort())
            .arg(QLatin1String(path));
    }
    // 512 * 1024 = 524288 bytes; the server and the test data both call this, so they compare the
    // same bytes.
    static QByteArray bigBody() { return QByteArray(512 * 1024, 'x'); }

private:
    // Any other path, such as /missing, gets a 404; /silent writes nothing and keeps the
    // connection open, so only the client's timeout ends it.
    static void serve(QTcpSocket* socket, const QByteArray& path) {
        if (path == "/ok")
            reply(socket, "200 OK", kVersionFile);
        else if (path == "/big")
            reply(socket, "200 OK", bigBody());
        else if (path == "/redirect")
            socket->write("HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\n\r\n");
        else if (path == "/truncated") {
            // The header promises 1000 bytes but only 13 follow before the server closes, so the
            // client sees a body cut short.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly a little");
            socket->flush();
            socket->disconnectFromHost();
        } else if (path == "/silent")
            return;
        else
            reply(socket, "404 Not Found", "nicht da");
    }
    // Content-Length is taken from the body so the client knows where the reply ends while the
    // connection stays open for the next request.
    static void reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body) {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: application/octet-stream\r\n" +
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    QTcpServer server_;
};

// An unreadable or missing file gives an empty array rather than an error.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDownload : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void successWritesTheFile_data();
    void successWritesTheFile();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void cancelFromProgress();
    void failedDownloadKeepsAnExistingFile();
    void unusableTarget_data();
    void unusableTarget();
    void connectivityQueryAnswers();

private:
    TinyHttpServer server_;
    // One server serves the whole test case; the folder is replaced in init before each test
    // function and data row, so every check starts from an empty folder.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Must succeed here, because the _data functions build URLs from the port this chooses.
void TestDownload::initTestCase() {
    QVERIFY(server_.listen());
}

void TestDownload::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestDownload::successWritesTheFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("sizeKnown");
    QTest::addRow("small file") << "/ok" << kVersionFile << true;
    QTest::addRow("large file") << "/big" << TinyHttpServer::bigBody() << true;
    // The size reported across a redirect is not reliable.
    QTest::addRow("redirect followed") << "/redirect" << kVersionFile << false;
}

void TestDownload::successWritesTheFile() {
    QFETCH(QString, path);
    QFETCH(QByteArray, expected);
    QFETCH(bool, sizeKnown);
    const QString target = dir_->filePath(QStringLiteral("download.tmp"));
    // Starting at -1 makes a callback that was never made fail the size comparison.
    qint64 lastReceived = -1;
    qint64 lastTotal = 0;
    QVERIFY(DownloadToFile(server_.url(path.toLatin1().constData()), target, kDownloadTimeoutMs,
                           [&](qint64 received, qint64 total) {
                               lastReceived = received;
                               lastTotal = total;
                               return true;
                           }));
    QCOMPARE(contentOf(target), expected);
    QCOMPARE(lastReceived, qint64(expected.size()));
    // The total is checked only for direct replies; the redirect row sets sizeKnown to false.
    if (sizeKnown)
        QCOMPARE(lastTotal, qint64(expected.size()));
    // Nothing else was written next to it.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"download.tmp"});
}

void TestDownload::failureLeavesNothing_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("timeoutMs");
    QTest::addRow("not found") << server_.url("/missing") << kDownloadTimeoutMs;
    QTest::addRow("connection cut short") << server_.url("/truncated") << kDownloadTimeoutMs;
    // A short timeout so the silent server fails fast instead of taking the full default.
    QTest::addRow("server never answers") << server_.url("/silent") << 300;
    // Listening then closing yields a port that nothing listens on when the download starts.
    QTest::addRow("nobody listening") << [] {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const quint16 port = closed.serverPort();
        closed.close();
        return QStringLiteral("http://127.0.0.1:%1/ok").arg(port);
    }() << kDownloadTimeoutMs;
    QTest::addRow("not an address") << "::kaputt::" << kDownloadTimeoutMs;
    QTest::addRow("relative address") << "version.ini" << kDownloadTimeoutMs;
    QTest::addRow("empty address") << "" << kDownloadTimeoutMs;
}

void TestDownload::failureLeavesNothing() {
    QFETCH(QString, url);
    QFETCH(int, timeoutMs);
    const QString target = dir_->filePath(QStringLiteral("download.tmp"));
    QVERIFY(!DownloadToFile(url, target, timeoutMs));
    // Neither a partial file nor any temporary file may remain after a failure.
    QVERIFY(QDir(dir_->path()).isEmpty());
}

void TestDownload::cancelFromProgress() {
    const QString target = dir_->filePath(QStringLiteral("program.tmp"));
    int calls = 0;
    // Returning false on the first call cancels the download.
    QVERIFY(!DownloadToFile(server_.url("/big"), target, kDownloadTimeoutMs, [&](qint64, qint64) {
        ++calls;
        return false;
    }));
    // Once cancelled, the callback must not be called again, and nothing may be left in the
    // folder.
    QCOMPARE(calls, 1); // not asked again once cancelled
    QVERIFY(QDir(dir_->path()).isEmpty());
}

void TestDownload::failedDownloadKeepsAnExistingFile() {
    // A failed attempt must not destroy what was there before.
    const QString target = dir_->filePath(QStringLiteral("version.ini"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("alt");
    file.close();
    // The failed attempt must leave "alt" untouched; the following successful one replaces it.
    QVERIFY(!DownloadToFile(server_.url("/missing"), target));
    QCOMPARE(contentOf(target), QByteArray("alt"));
    QVERIFY(DownloadToFile(server_.url("/ok"), target));
    QCOMPARE(contentOf(target), kVersionFile);
}

void TestDownload::unusableTarget_data() {
    QTest::addColumn<QString>("target");
    QTest::addRow("empty name") << "";
    QTest::addRow("folder missing") << "fehlt/version.ini";
    QTest::addRow("target is a folder") << ".";
}

void TestDownload::unusableTarget() {
    QFETCH(QString, target);
    // The empty name is passed as it stands; the other names are taken inside the temporary
    // folder, so "." names that folder itself.
    const QString path = target.isEmpty() ? target : dir_->filePath(target);
    QVERIFY(!DownloadToFile(server_.url("/ok"), path));
    // Nothing may be created, not even the missing "fehlt" folder.
    QVERIFY(QDir(dir_->path()).isEmpty());
}

void TestDownload::connectivityQueryAnswers() {
    // Whatever the machine's network, the query answers and keeps answering the same way.
    const bool first = IsInternetConnected();
    QCOMPARE(IsInternetConnected(), first);
    qInfo() << "internet reachable:" << first << "system:" << GetSystemInfoText();
}

QTEST_GUILESS_MAIN(TestDownload)
#include "tst_download.moc"
