// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/logging.h"

// Defines lcMedia; logging rules switch its messages by the name tavo.media.
Q_LOGGING_CATEGORY(lcMedia, "tavo.media")
