// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/pulseprobe.h"

#include "media/logging.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

#include <memory>

namespace tavo {

namespace {

// The deleters let each handle go with its unique_ptr; locals die in reverse order, so the listing
// goes first, then the context, then the loop.
struct MainloopDeleter {
    void operator()(pa_mainloop* m) const { pa_mainloop_free(m); }
};

struct ContextDeleter {
    void operator()(pa_context* c) const {
        pa_context_disconnect(c);
        pa_context_unref(c);
    }
};

struct OperationDeleter {
    // A listing still running at a time-out is cancelled, so its callback no longer writes to
    // count.
    void operator()(pa_operation* o) const {
        if (pa_operation_get_state(o) == PA_OPERATION_RUNNING)
            pa_operation_cancel(o);
        pa_operation_unref(o);
    }
};

// Runs the main loop until `done` holds or the deadline passes; false on time-out or error.
template <typename Done>
bool runUntil(pa_mainloop* loop, const QElapsedTimer& clock, std::chrono::milliseconds timeout,
              Done done) {
    while (!done()) {
        const qint64 leftMs = timeout.count() - clock.elapsed();
        if (leftMs <= 0)
            return false;
        // All waits share one deadline measured from the start; prepare takes microseconds, e.g.
        // 500 ms allowed with 320 gone polls at most 180000 µs.
        if (pa_mainloop_prepare(loop, int(leftMs * 1000)) < 0 || pa_mainloop_poll(loop) < 0 ||
            pa_mainloop_dispatch(loop) < 0)
            return false;
    }
    return true;
}

} // namespace

// Sinks counted, 0 included; -1 when the loop or context cannot be made, the connection fails or
// never gets ready, or the listing misses the deadline.
int PulseOutputCount(std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<pa_mainloop, MainloopDeleter> loop(pa_mainloop_new());
    if (!loop)
        return -1;
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    const std::unique_ptr<pa_context, ContextDeleter> context(pa_context_new(
        pa_mainloop_get_api(loop.get()), name.isEmpty() ? "Tavo64" : name.constData()));
    if (!context)
        return -1;
    // NOAUTOSPAWN: only a server already running is asked; none is started.
    if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return -1;

    const bool settled = runUntil(loop.get(), clock, timeout, [&] {
        const pa_context_state_t state = pa_context_get_state(context.get());
        // Waiting also ends on a failed or terminated state, which the check after it turns into
        // -1.
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    if (!settled || pa_context_get_state(context.get()) != PA_CONTEXT_READY)
        return -1;

    struct Count {
        int sinks = 0;
        bool done = false;
    } count;
    // Called once for each sink, then once more with eol nonzero to end the list.
    const auto onSink = [](pa_context*, const pa_sink_info*, int eol, void* user) {
        auto* c = static_cast<Count*>(user);
        if (eol)
            c->done = true;
        else
            ++c->sinks;
    };
    const std::unique_ptr<pa_operation, OperationDeleter> listing(
        pa_context_get_sink_info_list(context.get(), onSink, &count));
    if (!listing || !runUntil(loop.get(), clock, timeout, [&] { return count.done; })) {
        qCInfo(lcMedia) << "the sound server did not list its outputs in time";
        return -1;
    }
    return count.sinks;
}

} // namespace tavo
