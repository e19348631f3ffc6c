#pragma once

#include "display/WindowZuna.h"

// Whether a current score window exists, as the shell's update rules and idle
// pass ask it.
inline bool HasCurrentScoreWindow() {
    return WindowZuna::instance != nullptr;
}
