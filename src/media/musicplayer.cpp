// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicplayer.h"

#include "logging.h"

#include <QFileInfo>
#include <QMutex>
#include <QThread>

#include <fluidsynth.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <mutex>

namespace tavo {

namespace {

// FluidSynth reports its errors through one process-wide log function, some
// of them from its audio thread. The last error is kept for the music line.
QMutex gLogMutex;
QString gLastFluidError;

void fluidLog(int level, const char* message, void*) {
    const QString text = QString::fromUtf8(message).trimmed();
    if (level <= FLUID_ERR) {
        qCWarning(lcMedia, "FluidSynth: %s", qUtf8Printable(text));
        const QMutexLocker lock(&gLogMutex);
        gLastFluidError = text;
    } else {
        qCDebug(lcMedia, "FluidSynth: %s", qUtf8Printable(text));
    }
}

void installFluidLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, fluidLog, nullptr);
    });
}

QString takeFluidError() {
    const QMutexLocker lock(&gLogMutex);
    return std::exchange(gLastFluidError, QString());
}

// "Text." or "Text: FluidSynth's reason."
QString withReason(const QString& text, const QString& reason) {
    if (reason.isEmpty())
        return text + QLatin1Char('.');
    return text + QStringLiteral(": ") + reason;
}

// Fading out over this time (in a few steps) is short enough not to be noticed
// as a delay and long enough not to click.
constexpr int kFadeSteps = 8;
constexpr unsigned long kFadeStepMs = 8;

} // namespace

struct TMusicPlayer::Impl {
    QStringList candidates;
    QString soundFont;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    fluid_player_t* player = nullptr;
    // FluidSynth copies the piece, but it is kept until the player is gone all the same.
    QByteArray piece;
    QString lastError;

    QString load();
    void unload();
    void closePlayer();
    void fadeOut();
};

QStringList TMusicPlayer::defaultSoundFonts() {
    return {
        QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
        // timgm6mb-soundfont: small and clear, our package.
        QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
        // fluid-soundfont-gm, if the user has it.
        QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
    };
}

QString TMusicPlayer::findSoundFont(const QStringList& candidates) {
    for (const QString& path : candidates) {
        const QFileInfo info(path); // follows a link to its target
        if (info.isFile() && info.isReadable())
            return info.canonicalFilePath();
    }
    return {};
}

TMusicPlayer::TMusicPlayer(QStringList soundFonts) : d(std::make_unique<Impl>()) {
    d->candidates = std::move(soundFonts);
    installFluidLog();
}

TMusicPlayer::~TMusicPlayer() {
    release();
}

// The synthesiser with its audio output, then the soundfont. The output comes
// first: without a sound server the attempt fails before megabytes are read,
// so retrying once a second costs next to nothing.
QString TMusicPlayer::Impl::load() {
    if (synth)
        return {};
    const QString font = findSoundFont(candidates);
    if (font.isEmpty())
        return QStringLiteral("Kein General-MIDI-Soundfont gefunden (Paket timgm6mb-soundfont).");
    takeFluidError();
    settings = new_fluid_settings();
    if (!settings)
        return withReason(QStringLiteral("FluidSynth lässt sich nicht starten"), takeFluidError());
    fluid_settings_setstr(settings, "audio.driver", "pulseaudio");
    fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "music");
    // Background music needs no short latency; larger blocks wake the CPU less often.
    fluid_settings_setint(settings, "audio.period-size", 1024);
    fluid_settings_setint(settings, "audio.periods", 4);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    // The default gain (0.2) is about -29 dBFS, too quiet beside other programs.
    fluid_settings_setnum(settings, "synth.gain", kGain);
    synth = new_fluid_synth(settings);
    if (!synth) {
        const QString reason = takeFluidError();
        unload();
        return withReason(QStringLiteral("FluidSynth lässt sich nicht starten"), reason);
    }
    driver = new_fluid_audio_driver(settings, synth);
    if (!driver) {
        const QString reason = takeFluidError();
        unload();
        return withReason(QStringLiteral("Keine Audioausgabe"), reason);
    }
    if (fluid_synth_sfload(synth, font.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        const QString reason = takeFluidError();
        unload();
        return withReason(QStringLiteral("Soundfont %1 lässt sich nicht laden").arg(font), reason);
    }
    soundFont = font;
    qCInfo(lcMedia, "Music synthesiser loaded with %s", qUtf8Printable(font));
    return {};
}

void TMusicPlayer::Impl::unload() {
    closePlayer();
    // The audio thread ends before the synthesiser it reads from goes.
    if (driver)
        delete_fluid_audio_driver(std::exchange(driver, nullptr));
    if (synth)
        delete_fluid_synth(std::exchange(synth, nullptr));
    if (settings)
        delete_fluid_settings(std::exchange(settings, nullptr));
    soundFont.clear();
#ifdef __GLIBC__
    // The soundfont's megabytes were freed in many pieces, partly by the audio
    // thread's own heap; hand them back to the system now that music is off.
    malloc_trim(0);
#endif
}

// Lowers the volume in small steps while the notes still sound, then silences
// them; cutting them off at full volume would click.
void TMusicPlayer::Impl::fadeOut() {
    const float gain = fluid_synth_get_gain(synth);
    for (int step = kFadeSteps - 1; step >= 0; --step) {
        fluid_synth_set_gain(synth, gain * float(step) / float(kFadeSteps));
        QThread::msleep(kFadeStepMs);
    }
    fluid_synth_all_sounds_off(synth, -1);
    fluid_synth_set_gain(synth, gain);
}

void TMusicPlayer::Impl::closePlayer() {
    if (!player)
        return;
    const bool sounding = fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
    fluid_player_stop(player);
    if (sounding || fluid_synth_get_active_voice_count(synth) > 0)
        fadeOut();
    delete_fluid_player(std::exchange(player, nullptr));
    piece.clear();
}

QString TMusicPlayer::open(const QByteArray& midiFile) {
    close();
    if (!midiFile.startsWith("MThd"))
        return d->lastError = QStringLiteral("Der Musiktitel ist keine MIDI-Datei.");
    if (QString error = d->load(); !error.isEmpty())
        return d->lastError = error;
    takeFluidError();
    d->lastError.clear();
    d->piece = midiFile;
    d->player = new_fluid_player(d->synth);
    if (!d->player || fluid_player_add_mem(d->player, d->piece.constData(),
                                           std::size_t(d->piece.size())) != FLUID_OK) {
        const QString reason = takeFluidError();
        close();
        return d->lastError =
                   withReason(QStringLiteral("Der Musiktitel lässt sich nicht öffnen"), reason);
    }
    return {};
}

QString TMusicPlayer::play() {
    if (!d->player)
        return d->lastError = QStringLiteral("Kein Musiktitel geladen.");
    if (fluid_player_play(d->player) != FLUID_OK)
        return d->lastError = withReason(
                   QStringLiteral("Der Musiktitel lässt sich nicht abspielen"), takeFluidError());
    return {};
}

MusicDevice::Mode TMusicPlayer::mode() {
    if (!d->player)
        return Mode::Unknown;
    switch (fluid_player_get_status(d->player)) {
    case FLUID_PLAYER_PLAYING:
    case FLUID_PLAYER_STOPPING:
        return Mode::Playing;
    case FLUID_PLAYER_READY:
    case FLUID_PLAYER_DONE:
        return Mode::Stopped;
    default:
        return Mode::Unknown;
    }
}

bool TMusicPlayer::close() {
    if (!d->player)
        return false;
    // A piece that failed while loading has said why by now.
    if (const QString reason = takeFluidError(); !reason.isEmpty())
        d->lastError = reason;
    d->closePlayer();
    return true;
}

void TMusicPlayer::release() {
    d->unload();
}

QString TMusicPlayer::lastError() const {
    if (const QString reason = takeFluidError(); !reason.isEmpty())
        d->lastError = reason;
    return d->lastError;
}

bool TMusicPlayer::isLoaded() const {
    return d->synth != nullptr;
}

QString TMusicPlayer::soundFont() const {
    return d->soundFont;
}

} // namespace tavo
