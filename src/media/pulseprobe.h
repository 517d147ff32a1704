// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Asks the PulseAudio server (or PipeWire's PulseAudio service) directly whether it is there.
// Qt's own connection to the server is made once per process and never retried when it failed,
// so nothing of Qt Multimedia may be touched before a server has been seen here.

#include <chrono>

namespace tavo {

// Number of output devices (sinks) of the sound server this process would talk to; -1 when no
// server answers within `timeout`. Never starts a server. Blocks for at most `timeout`.
int PulseOutputCount(std::chrono::milliseconds timeout);

} // namespace tavo
