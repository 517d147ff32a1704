// SPDX-License-Identifier: GPL-3.0-or-later
// Time from creating the game's window to its first deal, with the update site set to a server
// on the loopback address that takes the request and never answers, and with no update site.
//
//   QT_QPA_PLATFORM=offscreen build/bench/update_first_deal [runs]
//
// Runs the two cases by turns (after one warm-up of each), in a private settings folder, and
// prints each run and the median of each case in milliseconds. The stalled case also reports
// whether the server had the request before the deal was done.

#include "benchenv.h"
#include "board/mainwindow.h"

#include "engine/random.h"
#include "services/gamesettings.h"
#include "services/services.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tavo;

namespace {

// Accepts connections, reads what comes and never answers.
class StalledServer {
public:
    StalledServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    ++requests;
                });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    int requests = 0;

private:
    QTcpServer server_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    bench::PrivateHome home;
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    // Both cases see a connected computer, so the stalled case really asks the server.
    SetConnectivityProbe([] { return true; });
    TScopedMessageHandler quiet([](TMessageKind, const QString&) { return false; });
    // Any key: a syntactically valid one is all the check needs before it asks.
    const QString key = QString::fromLatin1(QByteArray(32, 'k').toBase64());

    std::vector<double> stalled;
    std::vector<double> none;
    for (int run = -1; run < runs; ++run) {
        for (const bool withSite : {true, false}) {
            StalledServer server;
            GameSettings settings;
            settings.setUpdateBase(withSite ? server.base() : QString());
            settings.setUpdateKey(withSite ? key : QString());
            QElapsedTimer clock;
            clock.start();
            auto window = std::make_unique<TFrmTavo64>(std::make_unique<SeededRandom>(7));
            window->show();
            if (!QTest::qWaitFor([&] { return window->Tag() == 1; }, 60000)) {
                std::fprintf(stderr, "no first deal\n");
                return 1;
            }
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            const bool askedBefore = server.requests > 0;
            // The check was really under way: its request reaches the server and stays
            // unanswered.
            const bool askedAfter =
                withSite && QTest::qWaitFor([&] { return server.requests > 0; }, 5000);
            if (run >= 0) {
                (withSite ? stalled : none).push_back(ms);
                std::printf("run %d %-13s %8.1f ms%s\n", run + 1,
                            withSite ? "stalled site" : "no site", ms,
                            !withSite     ? ""
                            : askedBefore ? "  (request at the server before the deal ended)"
                            : askedAfter  ? "  (request at the server after the deal)"
                                          : "  (no request seen)");
            }
        }
    }
    std::printf("median stalled site: %.1f ms\nmedian no site:      %.1f ms\n", median(stalled),
                median(none));
    return 0;
}
