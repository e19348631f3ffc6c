#pragma once

#include "model/structure/coordinates/MeasureStaffCrd.h"

// Coordinate of a voice of a measure staff. A voice without its measure staff
// is a consistency failure ("measureStaff") when built or copied.
class VoiceCrd : public MeasureStaffCrd {
public:
    VoiceCrd(Document* document, Page* page, System* system, Measure* measure, DocStaff* docStaff,
             Staff* staff, MeasureStaff* measureStaff, Voice* voice);
    VoiceCrd(const VoiceCrd& other);
    VoiceCrd operator=(const VoiceCrd& other);

    Voice* GetVoice() const { return voice; }
    operator Voice*() const { return voice; }
    Voice* SetVoice(Voice* value) { return voice = value; }

    Voice* voice;

protected:
    void AssignLevels(const VoiceCrd& other) {
        MeasureStaffCrd::AssignLevels(other);
        voice = other.voice;
    }
};
