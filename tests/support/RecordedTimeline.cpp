/*
 * Builds playback hooks that append their name and arguments to a vector the caller owns. The
 * hooks reach it through one file-wide pointer, so a later RecordingTimeline call also redirects
 * hooks handed out before.
 */
#include "support/RecordedTimeline.h"

namespace {

// Not owned: the vector must outlive the recording. While this is null, hooks still run but record
// nothing.
std::vector<TimelineCall>* gCalls = nullptr;

void RecordInRecordedTimeline(const char* name, const void* first, const void* second = nullptr) {
    if (gCalls) gCalls->push_back({name, first, second});
}

} // namespace

PlaybackUpkeep::Timeline RecordingTimeline(std::vector<TimelineCall>& calls) {
    gCalls = &calls;
    return PlaybackUpkeep::Timeline{
        [](Chords* c) { RecordInRecordedTimeline("removeChordTime", c); },
        [](Pause* r) { RecordInRecordedTimeline("removeRestTime", r); },
        [](VoiceSymbol* s) { RecordInRecordedTimeline("removeSymbolEvents", s); },
        [](VoiceSymbol* s) { RecordInRecordedTimeline("insertSymbolEvents", s); },
        [](GenericNote* a, GenericNote* b) { RecordInRecordedTimeline("splitTiedNoteEvents", a, b); },
        [](GenericNote* n) { RecordInRecordedTimeline("removeGraceChordTime", n); },
        [](Voice* v) { RecordInRecordedTimeline("updateVoiceGraceTiming", v); },
        [](GenericNote* a, GenericNote* b) { RecordInRecordedTimeline("joinTiedNoteEvents", a, b); },
        nullptr, // a note added to a chord keeps its own events
    };
}

void RecordedTimelineEnd() {
    // Hooks copied elsewhere may outlast the installed timeline, so the pointer is cleared as
    // well.
    PlaybackUpkeep::Install({});
    gCalls = nullptr;
}
