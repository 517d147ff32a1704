// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/sound.h"

#include "media/audiooutput.h"
#include "media/logging.h"
#include "media/toneimage.h"
#include "media/wavefile.h"
#include "services/services.h"

#include <QApplication>
#include <QDir>
#include <QFile>

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so it must be called from
// the global one; the clips live in a static library that nothing else would pull in.
static void initClipResources() {
    // Registers the clip resources; until this has run, listing ":/clips" finds nothing.
    Q_INIT_RESOURCE(clips);
}

namespace tavo {

namespace {

const QString kClipFolder = QStringLiteral(":/clips");

TBellHandler& bellHandler() {
    // The handler is created on first use and starts empty; an empty std::function tests false.
    static TBellHandler handler;
    return handler;
}

void ringBell() {
    if (const TBellHandler& handler = bellHandler()) {
        handler();
        return;
    }
    // The beep is used only in a GUI application; in a core-only one nothing rings.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

} // namespace

TBellHandler SetBellHandler(TBellHandler handler) {
    TBellHandler previous = std::move(bellHandler());
    // An empty previous handler means the beep was in place.
    bellHandler() = std::move(handler);
    return previous;
}

void PlayTone(int frequency, int duration, quint8 volume) {
    // The comparison is strict: 6615 Hz still plays, 6616 Hz shows the message.
    if (double(frequency) > kToneFrequencyLimit) {
        ShowMessage(QStringLiteral("Sample rate of %1 is too Low to play a tone of %2Hz")
                        .arg(kToneSampleRate)
                        .arg(frequency));
        return;
    }
    // The tone is built before the output is stopped, so a tone that ReadWave rejects still cuts
    // off the current sound and then plays nothing.
    const std::optional<TWaveSound> tone = ReadWave(BuildToneImage(frequency, duration, volume));
    if (TAudioOutput* output = TAudioOutput::instance()) {
        output->stop();
        if (tone)
            output->play(*tone, true);
    }
    QCoreApplication::processEvents();
}

QString FindClip(const QString& name) {
    // The lambda runs only once, on the first call, even when several threads call at the same
    // time.
    static const bool initialised = [] {
        initClipResources();
        return true;
    }();
    Q_UNUSED(initialised);
    // Only names listed in the clip folder can match, so no name reaches outside it.
    const QStringList clips = QDir(kClipFolder).entryList(QDir::Files);
    for (const QString& clip : clips) {
        // The first case-insensitive match wins and is returned in its stored letter case:
        // "APPLAUS" finds a listed "Applaus".
        if (clip.compare(name, Qt::CaseInsensitive) == 0)
            return kClipFolder + QLatin1Char('/') + clip;
    }
    return QString();
}

void PlayResourceSound(const QString& name, bool async) {
    try {
        const QString path = FindClip(name);
        QFile file(path);
        // An empty path cannot be opened either; both cases ring the bell.
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            qCInfo(lcMedia) << "no clip named" << name;
            ringBell();
            return;
        }
        QString problem;
        const std::optional<TWaveSound> clip = ReadWave(file.readAll(), &problem);
        if (!clip) {
            qCWarning(lcMedia) << "clip" << name << "cannot be played:" << problem;
            ringBell();
            return;
        }
        // Without an output instance the clip is read but nothing is heard.
        if (TAudioOutput* output = TAudioOutput::instance())
            output->play(*clip, !async);
    } catch (const std::exception& e) {
        qCWarning(lcMedia) << "clip" << name << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcMedia) << "clip" << name << "failed";
    }
}

bool HasSoundDevice() {
    TAudioOutput* output = TAudioOutput::instance();
    return output && output->hasDevice();
}

} // namespace tavo
