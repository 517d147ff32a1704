// SPDX-License-Identifier: GPL-3.0-or-later
#include "pulseserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <sys/prctl.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <numbers>

namespace tavo::test {

namespace {

// Upper bound for the server to answer and for the recorder's first bytes.
constexpr int kStartTimeoutMs = 10000;
// Upper bound for each wait on a process: a pactl run, pacat's start and each of the two waits
// while ending.
constexpr int kStopTimeoutMs = 3000;

// Ends a process by its id: politely first, then for good.
void end(std::unique_ptr<QProcess>& process) {
    if (!process)
        return;
    // A finished process is only deleted; a running one gets SIGTERM and, if it has not ended
    // within kStopTimeoutMs, SIGKILL.
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(kStopTimeoutMs)) {
            process->kill();
            process->waitForFinished(kStopTimeoutMs);
        }
    }
    // Leaves the pointer empty, so a second call does nothing and isRunning reports false.
    process.reset();
}

} // namespace

// Makes a private temporary folder with runtime and home folders, the runtime one for its owner
// only, and a client.conf turning off autospawn; PULSE_SERVER and PULSE_CLIENTCONFIG are set for
// this whole process already here, before start, so its own sound clients reach only this socket.
TPulseServer::TPulseServer() : dir_(QDir::tempPath() + QStringLiteral("/tavo-pulse-XXXXXX")) {
    socket_ = dir_.filePath(QStringLiteral("native"));
    QDir(dir_.path()).mkpath(QStringLiteral("runtime"));
    QDir(dir_.path()).mkpath(QStringLiteral("home"));
    QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString clientConfig = dir_.filePath(QStringLiteral("client.conf"));
    QFile config(clientConfig);
    if (config.open(QIODevice::WriteOnly))
        config.write("autospawn = no\n");
    qputenv("PULSE_SERVER", ("unix:" + socket_).toUtf8());
    qputenv("PULSE_CLIENTCONFIG", clientConfig.toUtf8());
}

TPulseServer::~TPulseServer() {
    stop();
}

// Every helper runs with the private runtime and home folders; the modifier runs in the child
// before exec and has the kernel send it SIGTERM when the parent dies.
std::unique_ptr<QProcess> TPulseServer::launch(const QString& program,
                                               const QStringList& args) const {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
    process->setProcessEnvironment(env);
    // Nothing is left behind when the test itself dies.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process->start(program, args);
    return process;
}

// ok becomes true only when pactl ends within kStopTimeoutMs, normally and with exit code 0; its
// output is returned either way.
QString TPulseServer::pactl(const QStringList& args, bool* ok) const {
    std::unique_ptr<QProcess> process =
        launch(QStringLiteral("pactl"), QStringList{QStringLiteral("-s"), socket_} + args);
    const bool done = process->waitForFinished(kStopTimeoutMs) &&
                      process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (ok)
        *ok = done;
    return QString::fromUtf8(process->readAllStandardOutput());
}

// Returns true at once when a server already runs; reason is written on every failure, so callers
// must pass one. The server loads a null sink named nullsink and listens on socket_.
bool TPulseServer::start(QString* reason, bool keepSinkBusy) {
    if (isRunning())
        return true;
    for (const char* tool : {"pulseaudio", "pactl", "pacat", "parec"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            *reason = QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
            return false;
        }
    }
    server_ =
        launch(QStringLiteral("pulseaudio"),
               {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
                QStringLiteral("module-null-sink sink_name=nullsink"), QStringLiteral("-L"),
                QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_});
    QElapsedTimer clock;
    clock.start();
    bool answers = false;
    // Polls every 50 ms, trying pactl info only once the socket file exists, and gives up after
    // kStartTimeoutMs or when the server exits.
    while (!answers && clock.elapsed() < kStartTimeoutMs &&
           server_->state() != QProcess::NotRunning) {
        QThread::msleep(50);
        if (QFile::exists(socket_))
            pactl({QStringLiteral("info")}, &answers);
    }
    if (!answers) {
        // The short wait lets an exited server hand over its error output, whose last 400
        // characters go into reason.
        server_->waitForFinished(100);
        *reason = QStringLiteral("pulseaudio did not come up: ") +
                  QString::fromUtf8(server_->readAllStandardError()).trimmed().right(400);
        stop();
        return false;
    }
    // keepSinkBusy keeps a pacat stream of zero samples, mono at 11025 Hz, playing into the server
    // until stop.
    if (keepSinkBusy) {
        keeper_ = launch(QStringLiteral("pacat"),
                         {QStringLiteral("-s"), socket_, QStringLiteral("--playback"),
                          QStringLiteral("--latency-msec=10"), QStringLiteral("--raw"),
                          QStringLiteral("--format=s16le"), QStringLiteral("--rate=11025"),
                          QStringLiteral("--channels=1"), QStringLiteral("/dev/zero")});
        if (!keeper_->waitForStarted(kStopTimeoutMs)) {
            *reason = QStringLiteral("pacat did not start");
            stop();
            return false;
        }
    }
    return true;
}

// Clients end before the server they are connected to.
void TPulseServer::stop() {
    end(recorder_);
    end(keeper_);
    end(server_);
}

bool TPulseServer::isRunning() const {
    return server_ && server_->state() == QProcess::Running;
}

// Ends any earlier recorder, restarts the byte count and records the monitor of nullsink, mono at
// kRecordRate, into a fresh file; success needs its first bytes within kStartTimeoutMs.
bool TPulseServer::startRecording(QString* reason) {
    end(recorder_);
    recording_ = dir_.filePath(QStringLiteral("monitor.raw"));
    QFile::remove(recording_);
    taken_ = 0;
    recorder_ = launch(QStringLiteral("parec"),
                       {QStringLiteral("-s"), socket_, QStringLiteral("--device=nullsink.monitor"),
                        QStringLiteral("--latency-msec=10"), QStringLiteral("--raw"),
                        QStringLiteral("--format=s16le"),
                        QStringLiteral("--rate=") + QString::number(kRecordRate),
                        QStringLiteral("--channels=1"), recording_});
    // The recording counts from when data flows, not from when the recorder was started.
    QElapsedTimer clock;
    clock.start();
    while (QFileInfo(recording_).size() == 0 && clock.elapsed() < kStartTimeoutMs &&
           recorder_->state() != QProcess::NotRunning)
        QThread::msleep(10);
    if (QFileInfo(recording_).size() == 0) {
        *reason = QStringLiteral("the monitor of the null sink delivers nothing");
        end(recorder_);
        return false;
    }
    return true;
}

// Reads what parec has written since the last take: with 1001 new bytes, 1000 are read, taken_
// grows by 1000 and 500 samples return. A missing file or a failed seek gives an empty list.
QList<qint16> TPulseServer::takeRecording() {
    QFile file(recording_);
    QList<qint16> samples;
    if (!file.open(QIODevice::ReadOnly) || !file.seek(taken_))
        return samples;
    QByteArray data = file.readAll();
    data.chop(data.size() % 2); // half a sample stays for the next take
    taken_ += data.size();
    samples.resize(data.size() / 2);
    std::memcpy(samples.data(), data.constData(), size_t(samples.size()) * 2);
    return samples;
}

// Ends parec first so its file is complete, then returns what was not taken yet.
QList<qint16> TPulseServer::stopRecording() {
    end(recorder_);
    return takeRecording();
}

// Counts the sink inputs whose application.process.id is the pid as quoted text, so 1234 matches
// application.process.id = "1234"; -1 means pactl failed.
int TPulseServer::streamsOf(qint64 pid) const {
    bool ok = false;
    const QString listing = pactl({QStringLiteral("list"), QStringLiteral("sink-inputs")}, &ok);
    if (!ok)
        return -1;
    const QRegularExpression owner(QStringLiteral("application\\.process\\.id = \"%1\"").arg(pid));
    return int(listing.count(owner));
}

// Finds the first and last samples louder than threshold: for rate 1000 with loud samples at
// 200..499, startS is 0.2 and endS is 500 / 1000 = 0.5, the time just after the last loud one.
// Without any, found stays false.
TLoudSpan LoudSpan(const QList<qint16>& samples, int rate, int threshold) {
    TLoudSpan span;
    const auto loud = [threshold](qint16 s) { return std::abs(int(s)) > threshold; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end())
        return span;
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    span.found = true;
    span.startS = double(first - samples.begin()) / rate;
    span.endS = double(samples.rend() - last) / rate;
    return span;
}

// Evaluates the Fourier sum of all samples at each whole Hz from fromHz to toHz and returns the
// first with the largest power. An empty list returns fromHz, since power 0 still beats -1, and
// fromHz above toHz returns 0.
double StrongestFrequency(const QList<qint16>& samples, int rate, double fromHz, double toHz) {
    double best = 0;
    double bestPower = -1;
    for (double f = fromHz; f <= toHz; f += 1.0) {
        const double w = 2.0 * std::numbers::pi * f / rate;
        double re = 0;
        double im = 0;
        for (qsizetype k = 0; k < samples.size(); ++k) {
            re += samples[k] * std::cos(w * double(k));
            im -= samples[k] * std::sin(w * double(k));
        }
        const double power = re * re + im * im;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

// Gives 0 for no samples, and -32768 gives 32768 because each value is widened to int first.
int Peak(const QList<qint16>& samples) {
    int peak = 0;
    for (const qint16 s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// Seconds become indices by truncation, clamped to the list with to never below from: for rate
// 1000, 0.25 to 0.5 s gives samples 250..499, and an end before the start gives an empty list.
QList<qint16> Slice(const QList<qint16>& samples, int rate, double fromS, double toS) {
    const qsizetype from = std::clamp<qsizetype>(qsizetype(fromS * rate), 0, samples.size());
    const qsizetype to = std::clamp<qsizetype>(qsizetype(toS * rate), from, samples.size());
    return samples.mid(from, to - from);
}

} // namespace tavo::test
