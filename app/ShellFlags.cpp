/*
 * Defines the shell's shared flags, all false at start, so ShellBusy() answers false until a
 * playing or recording flag is set.
 */
#include "app/ShellFlags.h"

std::atomic<bool> gPlaying{false};
std::atomic<bool> gRecording{false};
std::atomic<bool> gPlayTaskRunning{false};
std::atomic<bool> gRecordTaskRunning{false};
std::atomic<bool> gMidiOutError{false};
std::atomic<bool> gMidiOutErrorShown{false};
std::atomic<bool> gPlayCursorMoved{false};
std::atomic<bool> gCounterChanged{false};
