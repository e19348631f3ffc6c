#include "edit/notes/VoiceChordJoining.h"

#include "edit/notes/BeamOperations.h"
#include "edit/notes/CrossStaffBeams.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/SharedStaffVoices.h"
#include "edit/notes/VoiceDuration.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Moments and lengths are compared in millionths of a whole note.
constexpr double kJoiningUnits = 1e6;

// A chord of the measure staff with when it starts and how long it lasts.
struct TimedChord {
    Chords* chord;
    Stem* stem;
    uint8_t direction; // the stem's before any joining
    long long start;
    long long length;
};

Stem* StemOfInVoiceChordJoining(Chords* chord) {
    for (GenericNote* note : Children<ChordNoteRel>(chord))
        return StemNoteRel::GetStem(note);
    return nullptr;
}

bool HasTuplet(Chords* chord) {
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(chord))
        if (dynamic_cast<MarkIrreg*>(attribute)) return true;
    return false;
}

// The ordinary chords of every voice that may join or be joined: on a stem of
// their own staff, unbeamed, without tuplets.
std::vector<TimedChord> JoinableChords(MeasureStaff* measureStaff) {
    std::vector<TimedChord> chords;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff)) {
        double moment = 0.0;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            if (dynamic_cast<GraceChord*>(symbol)) continue;
            const double length = SymbolDuration(symbol);
            auto* chord = dynamic_cast<Chords*>(symbol);
            Stem* stem = chord ? StemOfInVoiceChordJoining(chord) : nullptr;
            if (stem && !stem->IsCrossStaff() && !FindBeamOfBeamSymbol(stem) && !HasTuplet(chord))
                chords.push_back(TimedChord{chord, stem, stem->GetDirection(),
                                            std::llround(moment * kJoiningUnits),
                                            std::llround(length * kJoiningUnits)});
            moment += length;
        }
    }
    return chords;
}

// Two voices turned apart keep their stems apart; of three or more only the
// lowest is turned down, and its chords join the others' as one chord does.
// A voice that only rests in the measure turns no stem and is not counted.
constexpr int kVoicesTurnedApart = 2;

bool Together(const TimedChord& a, const TimedChord& b, bool eitherWay) {
    return VoiceVoiceSymbolRel::par(a.chord) != VoiceVoiceSymbolRel::par(b.chord) && a.start == b.start &&
           a.length == b.length && (eitherWay || a.direction == b.direction);
}

} // namespace

int JoinVoiceChordsOfOneMoment(GraphicPort* port, MeasureStaff* measureStaff) {
    std::vector<TimedChord> chords = JoinableChords(measureStaff);
    const bool eitherWay = SharedStaffVoices::VoicesSounding(measureStaff) > kVoicesTurnedApart;
    int joined = 0;
    for (size_t i = 0; i < chords.size(); ++i) {
        if (!chords[i].chord) continue;
        bool grown = false;
        for (size_t j = i + 1; j < chords.size(); ++j) {
            if (!chords[j].chord || !Together(chords[i], chords[j], eitherWay)) continue;
            if (!MergeChordPair(port, nullptr, chords[i].chord, chords[j].chord)) continue;
            chords[j].chord = nullptr;
            grown = true;
            ++joined;
        }
        if (!grown) continue;
        // The joining turns the stem by its outer notes; the chord stands for
        // its voice, and points as that voice's stems were turned.
        const bool up = chords[i].direction == Stem::kUp || chords[i].direction == Stem::kUpHidden;
        SharedStaffVoices::TurnChordStems(port, chords[i].chord, up);
        SetChordAccidentalColumns(port, StemOfInVoiceChordJoining(chords[i].chord));
    }
    return joined;
}
