// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace tavo {

// The report of an unexpected error: an error box with the message and "OK",
// titled with the program's name, centred on `owner` (default: the active
// window). While a message handler answers the message boxes (tests, scripted
// runs), it answers this one too, as a plain message.
void ShowErrorReport(const QString& message, QWidget* owner = nullptr);

} // namespace tavo
