// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the update tests share: an Ed25519 key pair made for the run, and an update site on the
// loopback address whose answers each test sets.

#include "requestreader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <memory>

namespace tavo::test {

// A fresh key pair; signs what the tests serve.
class TestKey {
public:
    TestKey() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}

    QByteArray publicKey() const {
        QByteArray raw(32, '\0');
        size_t size = 32;
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()),
                                    &size);
        return raw;
    }
    QString publicKeyBase64() const { return QString::fromLatin1(publicKey().toBase64()); }

    QByteArray sign(const QByteArray& data) const {
        QByteArray signature(64, '\0');
        size_t size = 64;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_.get());
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.constData()),
                       size_t(data.size()));
        EVP_MD_CTX_free(context);
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key_;
};

// The text of a version file.
inline QByteArray versionFile(int version, const QString& newVersion, const QByteArray& signature) {
    QByteArray text = "[PEMU]\r\nVersion=" + QByteArray::number(version) + "\r\n";
    if (!newVersion.isEmpty())
        text += "NewVersion=" + newVersion.toUtf8() + "\r\n";
    if (!signature.isEmpty())
        text += "Signature=" + signature.toBase64() + "\r\n";
    return text;
}

// A certificate for 127.0.0.1, signed by itself, with its private key: made for the run by
// the openssl tool. isNull() when the tool is missing or failed.
struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;

    TestCertificate() {
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                       dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                       dir.filePath(QStringLiteral("cert.pem"))});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return;
        QFile cert(dir.filePath(QStringLiteral("cert.pem")));
        QFile pem(dir.filePath(QStringLiteral("key.pem")));
        if (!cert.open(QIODevice::ReadOnly) || !pem.open(QIODevice::ReadOnly))
            return;
        certificate = QSslCertificate(cert.readAll(), QSsl::Pem);
        key = QSslKey(pem.readAll(), QSsl::Ec, QSsl::Pem);
    }
    bool isNull() const { return certificate.isNull() || key.isNull(); }
};

// One kind of answer of the site.
struct SiteAnswer {
    enum Kind {
        Body,          // status and body with their length
        BodyUnsized,   // 200 and the body without a length, ended by closing the connection
        Stall,         // reads the request and says nothing
        Redirect,      // 302 to `location`
        HugeAnnounced, // announces a gigabyte, sends a little and waits
        Slow,          // announces the body, sends its first half and then stalls
    };
    Kind kind = Body;
    QByteArray status = "200 OK";
    QByteArray body;
    QByteArray location;

    static SiteAnswer ok(const QByteArray& body) { return {Body, "200 OK", body, {}}; }
    static SiteAnswer notFound() { return {Body, "404 Not Found", "nicht da", {}}; }
};

// The update site on 127.0.0.1: the version file is every path ending in ".ini", the program
// file every other path. Records the paths asked for.
class UpdateSite : public QObject {
public:
    // With a certificate the site speaks HTTPS only, with that certificate.
    explicit UpdateSite(const TestCertificate* tls = nullptr) {
        if (tls) {
            auto* server = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(tls->certificate);
            config.setPrivateKey(tls->key);
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
            server_ = server;
            scheme_ = QStringLiteral("https");
        } else {
            server_ = new QTcpServer(this);
        }
        server_->listen(QHostAddress::LocalHost);
        answerRequests(server_, this,
                       [this](QTcpSocket* socket, const QByteArray& path) { serve(socket, path); });
    }

    QString base() const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(scheme_).arg(server_->serverPort());
    }
    quint16 port() const { return server_->serverPort(); }

    SiteAnswer version = SiteAnswer::notFound();
    SiteAnswer program = SiteAnswer::notFound();
    QList<QByteArray> requests;

private:
    void serve(QTcpSocket* socket, const QByteArray& path) {
        requests << path;
        const SiteAnswer& a = path.endsWith(".ini") ? version : program;
        switch (a.kind) {
        case SiteAnswer::Body:
            socket->write("HTTP/1.1 " + a.status + "\r\nContent-Length: " +
                          QByteArray::number(a.body.size()) + "\r\n\r\n" + a.body);
            break;
        case SiteAnswer::BodyUnsized:
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + a.body);
            socket->flush();
            socket->disconnectFromHost();
            break;
        case SiteAnswer::Stall:
            break;
        case SiteAnswer::Redirect:
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + a.location +
                          "\r\nContent-Length: 0\r\n\r\n");
            break;
        case SiteAnswer::HugeAnnounced:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000000\r\n\r\nMZ");
            break;
        case SiteAnswer::Slow:
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(a.body.size()) +
                "\r\n\r\n" + a.body.left(a.body.size() / 2));
            break;
        }
    }

    QTcpServer* server_ = nullptr;
    QString scheme_ = QStringLiteral("http");
};

} // namespace tavo::test

Q_DECLARE_METATYPE(tavo::test::SiteAnswer)
