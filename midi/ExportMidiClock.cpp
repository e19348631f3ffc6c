/*
 * Passes a tick on to a ready writer, ignoring both times.
 */
#include "midi/ExportMidiClock.h"

#include "midi/ExportMidi.h"

void ExportMidiClock::Tick(int32_t, int32_t) {
    if (_writer.Ready()) _writer.WritePartTracks();
}
