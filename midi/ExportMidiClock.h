#pragma once

#include <cstdint>

class ExportMidi;

// The second half of an export: one tick writes every part track of a
// started writer and its track count at once. Nothing waits for a clock: the
// tick's times are carried along and change nothing in the file.
class ExportMidiClock {
public:
    explicit ExportMidiClock(ExportMidi& writer) : _writer(writer) {}
    // Writes the part tracks when the writer's file was begun; otherwise nothing.
    void Tick(int32_t time, int32_t now);

private:
    ExportMidi& _writer;
};
