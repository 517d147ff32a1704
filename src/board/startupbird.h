// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace tavo {

// The bird alone on the desktop while the program starts: it says "Hallo", then the system
// information and "Bitte warten!", lets `build` create the main window, flutters once more
// and goes. The bird's window is freed on every way out, also when `build` throws (the
// exception goes on to the caller). Events flow during all its waits.
void GreetWhileBuilding(const std::function<void()>& build);

} // namespace tavo
