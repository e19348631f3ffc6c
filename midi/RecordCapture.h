#pragma once

#include "midi/RecordRange.h"

#include <cstdint>

// What the player, on the clock's thread, tells a real-time recording running
// on the main thread: when the record range starts (capture opens, the MIDI
// input queues messages from then on) and when it ends (capture closes). Only
// atomics are shared: the player never touches the recorder's event list;
// the recorder picks the stop up on the main thread.
class RecordCapture {
public:
    // Main thread, before the player starts: the range to watch.
    static void Arm(const RecordRange::Values& range);
    // Main thread, after the clock has stopped: nothing is watched any more.
    static void Disarm();
    static bool Armed();

    // Clock thread: the click of a beat of a measure (by number) at clock
    // time t. Opens at the start beat, closes at the first beat after the
    // end beat. measureNumber 0: the score has no measure left.
    static void AtBeat(int32_t measureNumber, int32_t beat, int32_t time);

    // Any thread.
    static bool Capturing();
    // Armed and not yet closed: the input queues messages, so that keys
    // struck a little before the start point are known when it opens.
    static bool Listening();
    // Listening at a message's time: armed, and not closed before that time
    // (a message played before the end point and read after it counts).
    static bool ListeningAt(int32_t time);
    static int32_t StartTime();
    static bool Stopped();
    static int32_t StopTime();
    // Tests and the step-entry mode open and close by hand.
    static void OpenAt(int32_t time);
    static void CloseAt(int32_t time);
};
