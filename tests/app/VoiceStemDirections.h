#pragma once

// The stems of one voice of a measure staff as a reader of the page names
// them: "u" for a stem up, "d" for one down (or none), a chord at a time in
// the voice's order.
#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <cstdint>
#include <string>

inline std::string VoiceStemDirections(MeasureStaff* cell, uint16_t number) {
    std::string directions;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
        if (voice->GetNumber() == number)
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                    Stem* stem = StemNoteRel::GetStem(Children<ChordNoteRel>(chord).Next());
                    directions += stem && stem->IsUp() ? "u" : "d";
                }
    return directions;
}
