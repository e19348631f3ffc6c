#pragma once

#include <atomic>

// The shell's program-wide flags. The playback clock and the MIDI input run on
// threads of their own and set some of them; the idle pass reads and clears
// them on the main thread. Each is a lock-free atomic byte, so a flag written on
// one thread is seen whole on the other.

// Playback is running (set by the Play commands, cleared by Stop and by the player at the end).
extern std::atomic<bool> gPlaying;
// MIDI recording or step entry is switched on.
extern std::atomic<bool> gRecording;
// The play task has been started and not yet stopped.
extern std::atomic<bool> gPlayTaskRunning;
// The idle pass's record task exists.
extern std::atomic<bool> gRecordTaskRunning;
// Sending a MIDI output message failed; the idle pass reports it.
extern std::atomic<bool> gMidiOutError;
// That failure has been reported once in this run of the program.
extern std::atomic<bool> gMidiOutErrorShown;
// The play cursor has a new position to show.
extern std::atomic<bool> gPlayCursorMoved;
// The counter palette's values changed.
extern std::atomic<bool> gCounterChanged;

// Playback or recording runs: the shell then freezes its window structure.
// A recording counts until its task has ended, also when the flag that asked
// for it was cleared by another thread (the player at the end of the score).
inline bool ShellBusy() {
    return gPlaying || gRecording || gRecordTaskRunning;
}
