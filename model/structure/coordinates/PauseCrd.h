#pragma once

#include "model/structure/coordinates/VoiceSymbolCrd.h"

// Coordinate of a rest. A rest is the voice symbol of its level: building the
// coordinate and SetPause write it into both levels, and copies carry both.
class PauseCrd : public VoiceSymbolCrd {
public:
    PauseCrd(Document* document, Page* page, System* system, Measure* measure, DocStaff* docStaff,
             Staff* staff, MeasureStaff* measureStaff, Voice* voice, Pause* pause);
    PauseCrd(const PauseCrd& other);
    PauseCrd operator=(const PauseCrd& other);

    Pause* GetPause() const { return pause; }
    operator Pause*() const { return pause; }
    Pause* SetPause(Pause* value);

    Pause* pause;

protected:
    void AssignLevels(const PauseCrd& other) {
        VoiceSymbolCrd::AssignLevels(other);
        pause = other.pause;
    }
};
