// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A private PulseAudio server with a null sink, for the sound tests and benchmarks: started by
// the test itself with its own runtime and home folders, ended by its process id, and heard
// through a recording of the null sink's monitor.

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace tavo::test {

class TPulseServer {
public:
    static constexpr int kRecordRate = 11025;

    // Points this process at the server's socket (PULSE_SERVER) and switches off any starting of
    // a server by the client library, so it must come before anything talks to a sound server.
    // The server itself is not started yet: until start(), this process has no sound device.
    TPulseServer();
    ~TPulseServer();
    TPulseServer(const TPulseServer&) = delete;
    TPulseServer& operator=(const TPulseServer&) = delete;

    // Starts the server and waits until it answers; false with the reason when it cannot.
    // With `keepSinkBusy` a silent low-latency stream of another process keeps the null sink
    // rendering in small blocks (left to itself it renders in blocks of two seconds, and its
    // monitor delivers in bursts), as a sound card would.
    bool start(QString* reason, bool keepSinkBusy = true);
    // Ends the recorder, the silent stream and the server, each by its process id.
    void stop();
    bool isRunning() const;

    // Records the null sink's monitor, 16-bit mono at kRecordRate, until stopRecording().
    bool startRecording(QString* reason);
    // The samples recorded since the start or the last take, while the recording goes on.
    QList<qint16> takeRecording();
    // Ends the recording; the samples since the start or the last take.
    QList<qint16> stopRecording();

    // Playback streams that the process `pid` has open on the server; -1 when asking failed.
    int streamsOf(qint64 pid) const;

private:
    QString pactl(const QStringList& args, bool* ok = nullptr) const;
    std::unique_ptr<QProcess> launch(const QString& program, const QStringList& args) const;

    QTemporaryDir dir_;
    QString socket_;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> keeper_;
    std::unique_ptr<QProcess> recorder_;
    QString recording_;
    qint64 taken_ = 0; // bytes of the recording handed out by takeRecording()
};

// Where a recording is louder than `threshold`: from the first to the last such sample.
struct TLoudSpan {
    bool found = false;
    double startS = 0;
    double endS = 0;
    double lengthS() const { return endS - startS; }
};
TLoudSpan LoudSpan(const QList<qint16>& samples, int rate, int threshold = 300);

// The frequency between fromHz and toHz (1 Hz steps) with the most energy in `samples`.
double StrongestFrequency(const QList<qint16>& samples, int rate, double fromHz, double toHz);

// The largest magnitude of a sample (0 .. 32768).
int Peak(const QList<qint16>& samples);

// Well above the noise of a null sink (which is exactly 0) and far below any note: about
// -50 dBFS.
inline constexpr int kSilenceLimit = 100;
inline bool IsSilent(const QList<qint16>& samples) {
    return Peak(samples) < kSilenceLimit;
}

// The samples between two times (seconds).
QList<qint16> Slice(const QList<qint16>& samples, int rate, double fromS, double toS);

} // namespace tavo::test
