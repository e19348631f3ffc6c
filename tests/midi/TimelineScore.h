#pragma once

#include "support/MarkedPianoScore.h"

#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "midi/TimelineCheck.h"
#include "midi/TimelineHooks.h"
#include "model/notes/MarkUp.h"
#include "model/notes/NoteOn.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"

#include <sstream>
#include <string>
#include <vector>

// The piano score of the marked-area tests with the sound-event timeline
// installed as the program installs it, and the readings of its events.

// The first note of a chord.
inline GenericNote* FirstNote(Chords* chord) {
    return Children<ChordNoteRel>(chord).Next();
}

// A note's events as "on b:c" and "off b:c" in their order.
inline std::string Sound(GenericNote* note) {
    std::ostringstream text;
    for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note)) {
        MarkUp* mark = MarkUpSoundEventRel::GetMarkUp(event);
        text << (text.tellp() ? " " : "") << (dynamic_cast<NoteOn*>(event) ? "on " : "off ")
             << mark->GetBeat() << ":" << mark->GetClock();
    }
    return text.str();
}

class TimelineScore : public MarkedPianoScore {
protected:
    void SetUp() override {
        MarkedPianoScore::SetUp();
        TimelineHooks::Install();
    }
    void TearDown() override {
        PlaybackUpkeep::Install({});
        SetSplitTiedNoteEventsHook(nullptr);
        MarkedPianoScore::TearDown();
    }
    // Every voice's events made from the notation, as for a document written without them.
    void Rebuild() {
        InStep([&] { TimelineCheck::Rebuild(Doc()); });
    }
    std::vector<std::string> Faults() { return TimelineCheck::Faults(Doc()); }
    // The work in one step that Undo and Redo take back and give again,
    // the timeline checked after each.
    template <class Work> void CheckedTimelineStep(Work work) {
        CheckedStep(work);
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << "done";
        Manager().Undo();
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << "undone";
        Manager().Redo();
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << "redone";
    }
};
