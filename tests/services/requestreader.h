// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The request side of the tests' small HTTP servers on the loopback address.

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

namespace tavo::test {

// Hands the path of every complete request that arrives on `server`'s connections to
// `answer`, with the connection to write the reply to. A connection stays open for the
// client's next request; `owner` owns the connections. A TLS server's connection is
// pending only once its handshake is done, so this serves plain and TLS servers alike.
inline void answerRequests(QTcpServer* server, QObject* owner,
                           std::function<void(QTcpSocket*, const QByteArray& path)> answer) {
    QObject::connect(server, &QTcpServer::pendingConnectionAvailable, owner, [=] {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            socket->setParent(owner);
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, owner, [=] {
                *request += socket->readAll();
                if (!request->contains("\r\n\r\n"))
                    return;
                const QByteArray path = request->split(' ').value(1);
                request->clear();
                answer(socket, path);
            });
        }
    });
}

} // namespace tavo::test
