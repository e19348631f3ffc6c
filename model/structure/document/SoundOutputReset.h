#pragma once

// How the score structure silences the MIDI output when the mixer's switches
// change (the document's solo flag, a staff's play switch). The playback
// subsystem owns the output port: it installs a function that resets that port
// (all notes off) while the program's MIDI output is open. Until one is
// installed no output is open, so there is nothing to silence.
using SoundOutputReset = void (*)();

// Installs the reset of the open MIDI output; null removes it.
void InstallSoundOutputReset(SoundOutputReset reset);

// Resets the MIDI output port when it is open; nothing otherwise.
void ResetSoundOutputIfActive();
