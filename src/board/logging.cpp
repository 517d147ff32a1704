// SPDX-License-Identifier: GPL-3.0-or-later
#include "board/logging.h"

// Defines lcBoard, a Qt logging category whose messages are filtered under the name tavo.board.
Q_LOGGING_CATEGORY(lcBoard, "tavo.board")
