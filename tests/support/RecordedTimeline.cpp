#include "support/RecordedTimeline.h"

namespace {

std::vector<TimelineCall>* gCalls = nullptr;

void Record(const char* name, const void* first, const void* second = nullptr) {
    if (gCalls) gCalls->push_back({name, first, second});
}

} // namespace

PlaybackUpkeep::Timeline RecordingTimeline(std::vector<TimelineCall>& calls) {
    gCalls = &calls;
    return PlaybackUpkeep::Timeline{
        [](Chords* c) { Record("removeChordTime", c); },
        [](Pause* r) { Record("removeRestTime", r); },
        [](VoiceSymbol* s) { Record("removeSymbolEvents", s); },
        [](VoiceSymbol* s) { Record("insertSymbolEvents", s); },
        [](GenericNote* a, GenericNote* b) { Record("splitTiedNoteEvents", a, b); },
        [](GenericNote* n) { Record("removeGraceChordTime", n); },
        [](Voice* v) { Record("updateVoiceGraceTiming", v); },
        [](GenericNote* a, GenericNote* b) { Record("joinTiedNoteEvents", a, b); },
        nullptr, // a note added to a chord keeps its own events
    };
}

void RecordedTimelineEnd() {
    PlaybackUpkeep::Install({});
    gCalls = nullptr;
}
