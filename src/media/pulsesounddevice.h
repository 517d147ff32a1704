// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sound straight through libpulse, on a connection of our own that is made again whenever
// the server was missing or went away. Nothing here waits for the server: streams are
// connected and fed from libpulse's own thread, and the user-interface thread only looks at
// whether a stream has finished.

#include "media/sounddevice.h"

struct pa_context;
struct pa_threaded_mainloop;

namespace tavo {

class TPulseStream;

class TPulseSoundDevice final : public TSoundDevice {
public:
    TPulseSoundDevice();
    ~TPulseSoundDevice() override;
    TPulseSoundDevice(const TPulseSoundDevice&) = delete;
    TPulseSoundDevice& operator=(const TPulseSoundDevice&) = delete;

    bool hasOutput() override;
    std::unique_ptr<TSoundStream> open(const TWaveSound& sound) override;

private:
    friend class TPulseStream;

    bool connectContext();
    static void onContextState(pa_context* context, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    // The members below are guarded by the main loop's lock.
    pa_context* context_ = nullptr;
    TPulseStream* waiting_ = nullptr; // waits for the connection to become ready
};

} // namespace tavo
