#pragma once

#include "edit/notes/PlaybackUpkeep.h"

#include <string>
#include <vector>

// One step an edit asked of the playback timeline: the hook's name and the
// objects it was given (the second null for hooks of one object).
struct TimelineCall {
    std::string name;
    const void* first;
    const void* second;
    bool operator==(const TimelineCall&) const = default;
};

// A timeline whose every hook records its call, in order, into `calls`; the
// hooks write there until the next call of this function or the end of
// RecordedTimelineEnd. Install it whole, or take some of its hooks.
PlaybackUpkeep::Timeline RecordingTimeline(std::vector<TimelineCall>& calls);
// The hooks record nowhere any more (and the installed timeline is emptied).
void RecordedTimelineEnd();
