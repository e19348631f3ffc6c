/*
 * Moves a capture from armed to open to stopped and keeps its start and stop times. Arm clears the
 * previous result and sets the range, then AtBeat opens and closes the capture as beats arrive.
 * Once stopped, AtBeat ignores further beats until Arm or OpenAt clears the flag.
 */
#include "midi/RecordCapture.h"

#include <atomic>

namespace {
std::atomic<bool> gCaptureArmed{false};
std::atomic<bool> gCaptureOpen{false};
std::atomic<bool> gCaptureStopped{false};
std::atomic<int32_t> gCaptureStart{0};
std::atomic<int32_t> gCaptureStop{0};
// Written before Armed is raised, read after it is seen raised.
std::atomic<int32_t> gCaptureStartMeasure{1};
std::atomic<int32_t> gCaptureStartBeat{1};
std::atomic<int32_t> gCaptureEndMeasure{1};
std::atomic<int32_t> gCaptureEndBeat{1};

// The measure decides first; beats are compared only within the same measure.
bool BeatAtOrAfter(int32_t measure, int32_t beat, int32_t refMeasure, int32_t refBeat) {
    return measure > refMeasure || (measure == refMeasure && beat >= refBeat);
}
} // namespace

void RecordCapture::Arm(const RecordRange::Values& range) {
    gCaptureOpen = false;
    gCaptureStopped = false;
    gCaptureStart = 0;
    gCaptureStop = 0;
    gCaptureStartMeasure = range.startMeasure;
    gCaptureStartBeat = range.startBeat;
    gCaptureEndMeasure = range.endMeasure;
    gCaptureEndBeat = range.endBeat;
    gCaptureArmed.store(true, std::memory_order_release);
}

void RecordCapture::Disarm() {
    gCaptureArmed = false;
    gCaptureOpen = false;
}

bool RecordCapture::Armed() {
    return gCaptureArmed.load(std::memory_order_acquire);
}

void RecordCapture::AtBeat(int32_t measureNumber, int32_t beat, int32_t time) {
    if (!Armed() || gCaptureStopped) return;
    // With the end at measure 4, beat 2, a click at measure 4, beat 3 or at measure 5, beat 1 is
    // past it. Measure 0 needs its own test, since by number it would come before the end.
    const bool pastEnd =
        measureNumber == 0 || BeatAtOrAfter(measureNumber, beat, gCaptureEndMeasure, gCaptureEndBeat + 1);
    if (!gCaptureOpen) {
        if (pastEnd || !BeatAtOrAfter(measureNumber, beat, gCaptureStartMeasure, gCaptureStartBeat)) return;
        OpenAt(time);
        return;
    }
    if (pastEnd) CloseAt(time);
}

void RecordCapture::OpenAt(int32_t time) {
    gCaptureStart = time;
    gCaptureStopped = false;
    gCaptureOpen.store(true, std::memory_order_release);
}

void RecordCapture::CloseAt(int32_t time) {
    gCaptureOpen = false;
    // The time is stored before the flag is raised, so a thread that sees the capture stopped also
    // finds this stop time.
    gCaptureStop = time;
    gCaptureStopped.store(true, std::memory_order_release);
}

bool RecordCapture::Capturing() {
    return gCaptureOpen.load(std::memory_order_acquire);
}

bool RecordCapture::Listening() {
    return Armed() && !Stopped();
}

bool RecordCapture::ListeningAt(int32_t time) {
    return Armed() && (!Stopped() || time <= StopTime());
}

int32_t RecordCapture::StartTime() {
    return gCaptureStart.load(std::memory_order_acquire);
}

bool RecordCapture::Stopped() {
    return gCaptureStopped.load(std::memory_order_acquire);
}

int32_t RecordCapture::StopTime() {
    return gCaptureStop.load(std::memory_order_acquire);
}
