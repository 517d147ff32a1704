// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/sounddevice.h"

#include "media/qtsounddevice.h"
#ifdef TAVO_HAVE_LIBPULSE
#include "media/pulsesounddevice.h"
#endif

namespace tavo {

std::unique_ptr<TSoundDevice> CreateSoundDevice() {
#ifdef TAVO_HAVE_LIBPULSE
    // Qt 6.4's sink waits without end for a stream that fails while it opens, and its
    // connection to the server is never made again when the server was missing at first.
    return std::make_unique<TPulseSoundDevice>();
#else
    return std::make_unique<TQtSoundDevice>();
#endif
}

} // namespace tavo
