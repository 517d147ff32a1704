#include "board/logging.h"

Q_LOGGING_CATEGORY(lcBoard, "tavo.board")
