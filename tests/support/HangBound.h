#pragma once

// How long a test waits for what the program does by itself (a message taken
// by the input thread, a timer of the framework, a score played to a beat)
// before it fails. The suite runs on loaded machines, and where 32-bit
// programs cannot run by themselves under an emulator that makes every
// program many times slower: a wait ends on its condition, and this bound
// only tells a hang from slowness.
#include <chrono>

inline constexpr std::chrono::seconds kHangBound{300};
