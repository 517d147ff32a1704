// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A private PulseAudio server with a null sink, for tests that need a real
// sound device, and a recorder of that sink's monitor. The server lives in a
// temporary folder of its own; clients of this process reach it through
// PULSE_SERVER, so no other sound server is touched or autospawned.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tavo::test {

class PulseServer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    PulseServer() = default;
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;
    ~PulseServer() { stop(); }

    // Starts the server; on failure says why in error() and returns false.
    bool start() {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (program.isEmpty())
            return fail(QStringLiteral("pulseaudio is not installed"));
        if (QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty())
            return fail(QStringLiteral("parec is not installed"));
        if (!fDir.isValid())
            return fail(QStringLiteral("no temporary folder"));
        const QString runtime = fDir.filePath(QStringLiteral("runtime"));
        const QString home = fDir.filePath(QStringLiteral("home"));
        QDir().mkpath(runtime);
        QDir().mkpath(home);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        fSocket = runtime + QStringLiteral("/pulse/native");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("HOME"), home);
        env.remove(QStringLiteral("PULSE_SERVER"));
        fServer = std::make_unique<QProcess>();
        fServer->setProcessEnvironment(env);
        fServer->setProcessChannelMode(QProcess::MergedChannels);
        fServer->start(program,
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                        QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=nullsink"),
                        QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix auth-anonymous=1")});
        if (!fServer->waitForStarted(5000))
            return fail(QStringLiteral("pulseaudio did not start"));
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(fSocket)) {
            if (deadline.hasExpired() || fServer->state() != QProcess::Running)
                return fail(QStringLiteral("pulseaudio did not open its socket: ") +
                            QString::fromLocal8Bit(fServer->readAll()));
            QTest::qWait(50);
        }
        fOldServer = qgetenv("PULSE_SERVER");
        fHadOldServer = qEnvironmentVariableIsSet("PULSE_SERVER");
        qputenv("PULSE_SERVER", serverAddress().toLocal8Bit());
        return true;
    }

    void stop() {
        if (!fServer)
            return;
        if (fHadOldServer)
            qputenv("PULSE_SERVER", fOldServer);
        else
            qunsetenv("PULSE_SERVER");
        fServer->terminate();
        if (!fServer->waitForFinished(5000)) {
            fServer->kill();
            fServer->waitForFinished(2000);
        }
        fServer.reset();
    }

    QString serverAddress() const { return QStringLiteral("unix:") + fSocket; }
    QString error() const { return fError; }

private:
    bool fail(const QString& why) {
        fError = why;
        stop();
        return false;
    }

    QTemporaryDir fDir;
    QString fSocket;
    QString fError;
    std::unique_ptr<QProcess> fServer;
    QByteArray fOldServer;
    bool fHadOldServer = false;
};

// Records the null sink's monitor (16-bit stereo at 44.1 kHz) while events go on.
class MonitorRecorder {
public:
    explicit MonitorRecorder(const PulseServer& server) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), server.serverAddress());
        fProcess.setProcessEnvironment(env);
    }
    ~MonitorRecorder() { finish(); }

    bool start() {
        fProcess.start(QStringLiteral("parec"),
                       {QStringLiteral("-d"), QStringLiteral("nullsink.monitor"),
                        QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                        QStringLiteral("--rate=%1").arg(PulseServer::kRate),
                        QStringLiteral("--channels=%1").arg(PulseServer::kChannels),
                        QStringLiteral("--latency-msec=20")});
        if (!fProcess.waitForStarted(5000))
            return false;
        // On a busy machine the recorder takes a while to connect: it records
        // once the first samples arrive.
        const QDeadlineTimer deadline(10000);
        while (fProcess.bytesAvailable() == 0 && !deadline.hasExpired())
            fProcess.waitForReadyRead(100);
        fProcess.readAllStandardOutput();
        return fProcess.state() == QProcess::Running;
    }

    // Stops recording and returns the samples taken since the last call.
    QByteArray take() {
        fProcess.waitForReadyRead(50);
        return fProcess.readAllStandardOutput();
    }

    QByteArray finish() {
        if (fProcess.state() == QProcess::NotRunning)
            return fProcess.readAllStandardOutput();
        QByteArray data = take();
        fProcess.terminate();
        fProcess.waitForFinished(3000);
        return data + fProcess.readAllStandardOutput();
    }

    // Seconds of sound in this many bytes.
    static double seconds(const QByteArray& samples) {
        return double(samples.size()) / (2.0 * PulseServer::kChannels * PulseServer::kRate);
    }

    // The largest magnitude of a sample (0 .. 32768).
    static int peak(const QByteArray& samples) {
        int peak = 0;
        const auto* data = reinterpret_cast<const uchar*>(samples.constData());
        for (qsizetype i = 0; i + 1 < samples.size(); i += 2)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(data + i))));
        return peak;
    }

    // Well above the noise of a null sink (which is exactly 0) and far below
    // any note: about -50 dBFS.
    static constexpr int kSilenceLimit = 100;
    static bool silent(const QByteArray& samples) { return peak(samples) < kSilenceLimit; }

private:
    QProcess fProcess;
};

} // namespace tavo::test
