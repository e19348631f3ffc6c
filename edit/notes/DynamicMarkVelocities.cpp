#include "edit/notes/DynamicMarkVelocities.h"

#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/GenericNote.h"
#include "model/notes/NoteOn.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

namespace {

// The end of a mark's range: the measure staff of the next dynamics mark and
// its x; none when the staff has no later mark.
struct RangeEndInDynamicMarkVelocities {
    MeasureStaff* measureStaff = nullptr;
    int32_t x = 0;
};

// The nearest x of a dynamics mark after `after` (any when none is given);
// a mark dragged in may stand anywhere in the staff's ring, so all are looked at.
std::optional<int32_t> FirstDynamicX(MeasureStaff* measureStaff, std::optional<int32_t> after) {
    std::optional<int32_t> nearest;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) {
            Point at;
            mark->GetOffset(at);
            if ((!after || at.h > *after) && (!nearest || at.h < *nearest)) nearest = at.h;
        }
    return nearest;
}

RangeEndInDynamicMarkVelocities FindRangeEnd(MeasureStaff* from, int32_t x) {
    for (MeasureStaff* each = from; each; each = DocMeasureStaffRel::NextMeasureStaff(each))
        if (const auto found = FirstDynamicX(each, each == from ? std::optional<int32_t>(x) : std::nullopt))
            return RangeEndInDynamicMarkVelocities{each, *found};
    return RangeEndInDynamicMarkVelocities{};
}

// Every note of every chord of the measure staff whose stem x passes the test.
template <typename Test> void SetVelocitiesWhere(MeasureStaff* measureStaff, int16_t velocity, Test inRange) {
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            auto* chord = dynamic_cast<Chords*>(symbol);
            ChordSymbol* chordSymbol = chord ? chord->GetChordSymbol() : nullptr;
            if (!chordSymbol || !inRange(chordSymbol->GetX())) continue;
            for (GenericNote* note : Children<ChordNoteRel>(chord))
                PlaybackUpkeep::SetNoteVelocity(note, velocity);
        }
}

} // namespace

AuxNotePref* DynamicMarkVelocities::PreferencesOf(Document* document) {
    if (!document) return nullptr;
    return static_cast<AuxNotePref*>(
        DocumentPreferencesRel::FindPreferences(document, AuxNotePref::Record.Name()));
}

int16_t DynamicMarkVelocities::OfMark(AuxNotePref* preferences, Dinamiche* mark) {
    FontSymbol* glyph = mark->GetGlyph();
    const int kind = glyph ? DynamicsKinds::KindOfGlyph(glyph->GetName()) : 0;
    const int entry = DynamicsKinds::VelocityEntry(kind);
    return entry ? preferences->GetVelocityEntry(entry) : kNoVelocity;
}

std::optional<int16_t> DynamicMarkVelocities::GoverningBefore(AuxNotePref* preferences, MeasureStaff* from,
                                                              int32_t x) {
    for (MeasureStaff* each = from; each; each = DocMeasureStaffRel::PreviousMeasureStaff(each)) {
        std::optional<int32_t> bestX;
        int16_t best = kNoVelocity;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(each)) {
            auto* mark = dynamic_cast<Dinamiche*>(symbol);
            if (!mark) continue;
            Point at;
            mark->GetOffset(at);
            const int16_t velocity = OfMark(preferences, mark);
            if (velocity == kNoVelocity || (each == from && at.h >= x) || (bestX && at.h <= *bestX)) continue;
            bestX = at.h;
            best = velocity;
        }
        if (bestX) return best;
    }
    return std::nullopt;
}

void DynamicMarkVelocities::ApplyAfter(MeasureStaff* from, int32_t x, int16_t velocity) {
    const RangeEndInDynamicMarkVelocities end = FindRangeEnd(from, x);
    for (MeasureStaff* each = from; each; each = DocMeasureStaffRel::NextMeasureStaff(each)) {
        const bool first = each == from;
        const bool last = each == end.measureStaff;
        SetVelocitiesWhere(each, velocity,
                           [&](int32_t at) { return (!first || at > x) && (!last || at < end.x); });
        if (last) break;
    }
}

void DynamicMarkVelocities::RestoreAfterRemoval(Document* document, MeasureStaff* from, int32_t x) {
    AuxNotePref* preferences = PreferencesOf(document);
    if (!preferences || !from) return;
    const std::optional<int16_t> before = GoverningBefore(preferences, from, x);
    ApplyAfter(from, x, before.value_or(NoteOn::kScoreVelocity));
}
