#include "edit/notes/BeamLayout.h"

#include "edit/notes/SharedStaffVoices.h"
#include "edit/notes/StemDirection.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr const char* kBeamLayoutFile = "BeamCommon";
constexpr uint8_t kClearedLevel = 0;
// A beam whose notes average above the middle line goes below them.
constexpr int kBeamLayoutMiddleStep = 5;
constexpr int16_t kNoHigh = -500;
constexpr int16_t kNoLow = 500;
constexpr int32_t kBeamLayoutPercent = 100;

uint8_t HolderValue(BeamMarker* marker) {
    BeamSymbol* holder = marker->GetHolder();
    if (auto* rest = dynamic_cast<Pause*>(holder)) return rest->GetValueCode();
    if (auto* stem = dynamic_cast<Stem*>(holder)) {
        Note* note = stem->FirstNote();
        Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
        if (chord) return chord->GetValueCode();
    }
    return holder ? holder->GetOwnerValue() : 0;
}

int32_t TruncInBeamLayout(double value) {
    return static_cast<int32_t>(std::trunc(value));
}

Staff* StaffOfNoteInBeamLayout(Note* note) {
    Staff* staff = note->GetStaff();
    return staff ? staff : note->FindStaff();
}

// The voice that directs the beam: the first voice of its stems' notes that
// shares its staff with another voice, so that a beam over the staves turns
// that voice's stems apart from the other voice's; else the voice of the
// beam's first stem, the chord of that stem's first note.
Voice* BeamVoice(Beam* beam) {
    for (BeamMarker* marker : beam->Markers())
        if (auto* stem = KindCast<Stem>(marker->GetHolder()))
            if (Voice* shared = SharedStaffVoiceOf(stem)) return shared;
    for (BeamMarker* marker : beam->Markers())
        if (auto* stem = KindCast<Stem>(marker->GetHolder())) {
            Note* note = stem->FirstNote();
            Chords* chord = note ? ChordNoteRel::GetChord(note) : nullptr;
            return chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
        }
    AssertFailed("0", kBeamLayoutFile, __LINE__);
    return nullptr;
}

// Partial-beam sides. By value, vp, vc and vn are the note values of the
// previous, this and the next marker. By beam value they are the numbers of
// beams that reach this marker from the left (the previous marker's note value
// capped by its beam value), that this marker has (its note value) and that go
// on to the right (the next marker's note value capped by this marker's beam
// value): so a sixteenth that ends a sub-group, whose beam value was lowered to
// the eighth beam that joins the next group, points its partial beam back
// into its own group.
void SetSides(Beam* beam, bool byBeamValue, bool loneAllowed) {
    const std::vector<BeamMarker*> markers = beam->Markers();
    const size_t count = markers.size();
    for (size_t i = 0; i < count; ++i) {
        BeamMarker* marker = markers[i];
        const bool hasPrevious = i > 0;
        const bool hasNext = i + 1 < count;
        if (!hasPrevious && !hasNext) {
            Check(loneAllowed, "0", kBeamLayoutFile, __LINE__);
            marker->SetSide(BeamMarker::kRight);
            continue;
        }
        if (!hasPrevious) {
            marker->SetSide(BeamMarker::kRight);
            continue;
        }
        if (!hasNext) {
            marker->SetSide(BeamMarker::kLeft);
            continue;
        }
        BeamMarker* previous = markers[i - 1];
        BeamMarker* next = markers[i + 1];
        uint8_t vp = previous->GetNoteValue();
        const uint8_t vc = marker->GetNoteValue();
        uint8_t vn = next->GetNoteValue();
        if (byBeamValue) {
            vp = std::min(vp, previous->GetBeamValue());
            vn = std::min(vn, marker->GetBeamValue());
        }
        const bool left = vp < vc && vn < vc && vp >= vn;
        marker->SetSide(left ? BeamMarker::kLeft : BeamMarker::kRight);
    }
}

bool IsGraceBeam(Beam* beam) {
    for (BeamMarker* marker : beam->Markers())
        if (auto* stem = KindCast<Stem>(marker->GetHolder())) {
            Note* note = stem->FirstNote();
            return note && note->IsGrace();
        }
    return false;
}

// The intercept of a beam line of the given slope moved, where needed, so
// that the line reaches the staff at every stem: a stem of a beam above
// (below) the notes ends at or above (below) what Stem::ReachedStaffY asks,
// as an unbeamed stem does. Notes far outside the staff otherwise get a beam
// at the note distance from them and stems that stop short of the staff.
double InterceptReachingStaff(GraphicPort* port, Beam* beam, Staff* staff, bool above, double slope,
                              double intercept) {
    const int32_t reached = staff->GetTop() + Stem::ReachedStaffY(staff, above, IsGraceBeam(beam));
    for (BeamMarker* marker : beam->Markers()) {
        auto* stem = KindCast<Stem>(marker->GetHolder());
        if (!stem) continue;
        // One unit beyond, so that the truncated ends never fall short.
        const double bound = reached - slope * stem->GetBeamX(port) + (above ? -1 : 1);
        intercept = above ? std::min(intercept, bound) : std::max(intercept, bound);
    }
    return intercept;
}

} // namespace

void PrepareBeamMarkers(Beam* beam) {
    for (BeamMarker* marker : beam->Markers()) {
        marker->SetFlipValue(kClearedLevel);
        marker->SetNoteValue(HolderValue(marker));
    }
    SetMarkerSidesByValue(beam);
}

void SetMarkerSidesByValue(Beam* beam) {
    for (BeamMarker* marker : beam->Markers()) {
        marker->SetBeamValue(marker->GetNoteValue());
        marker->SetFlipValue(BeamMarker::kNoFlip);
    }
    SetSides(beam, false, beam->IsCrossBeam());
}

void SetMarkerSidesByBeamValue(Beam* beam) {
    for (BeamMarker* marker : beam->Markers())
        marker->SetFlipValue(BeamMarker::kNoFlip);
    SetSides(beam, true, false);
}

void FinishSingleMarkerBeam(Beam* beam) {
    const std::vector<BeamMarker*> markers = beam->Markers();
    Check(!markers.empty(), "counter>=1", kBeamLayoutFile, __LINE__);
    BeamMarker* marker = markers.front();
    auto* stem = KindCast<Stem>(marker->GetHolder());
    Check(stem != nullptr, "stem", kBeamLayoutFile, __LINE__);
    marker->SetSide(BeamMarker::kRight);
    marker->SetNoteValue(HolderValue(marker));
    marker->SetBeamValue(marker->GetNoteValue());
    beam->SetDirection(stem->IsUp() ? Beam::kUp : Beam::kDown);
}

bool BeamDirectionFromVoice(Beam* beam) {
    return StemsFollowVoiceSettings(BeamVoice(beam));
}

bool VoiceStemsUp(Beam* beam) {
    return ForcedStemsUp(BeamVoice(beam)).value_or(true);
}

namespace {

// The beam's line on the side asked for, or, without one, on the side its
// voice or its notes choose.
BeamLine BeamLineOnSide(GraphicPort* port, Beam* beam, std::optional<bool> side) {
    const std::vector<BeamMarker*> markers = beam->Markers();
    struct Extreme {
        Staff* staff = nullptr;
        int32_t bottom = 0;
    };
    Extreme top, low;
    int count = 0;
    int16_t sum = 0;
    int16_t firstStep = 0, lastStep = 0;
    bool seen = false;
    for (BeamMarker* marker : markers) {
        auto* stem = KindCast<Stem>(marker->GetHolder());
        if (!stem) continue;
        for (GenericNote* generic : LinkedChildrenOf<StemNoteRel>(stem)) {
            auto* note = static_cast<Note*>(generic);
            Staff* staff = StaffOfNoteInBeamLayout(note);
            const int32_t bottom = staff ? staff->GetBottom() : 0;
            if (staff && (!top.staff || bottom < top.bottom)) top = {staff, bottom};
            if (staff && (!low.staff || bottom > low.bottom)) low = {staff, bottom};
            ++count;
            sum = static_cast<int16_t>(sum + note->GetStep());
            if (!seen) firstStep = note->GetStep();
            lastStep = note->GetStep();
            seen = true;
        }
    }
    // The reference notes: the highest on the highest staff, the lowest on the lowest.
    int16_t high = kNoHigh, lowStep = kNoLow;
    Stem* highStem = nullptr;
    Stem* lowStem = nullptr;
    for (BeamMarker* marker : markers) {
        auto* stem = KindCast<Stem>(marker->GetHolder());
        if (!stem) continue;
        for (GenericNote* generic : LinkedChildrenOf<StemNoteRel>(stem)) {
            auto* note = static_cast<Note*>(generic);
            Staff* staff = StaffOfNoteInBeamLayout(note);
            const int16_t step = note->GetStep();
            if (staff == top.staff && step > high) {
                high = step;
                highStem = stem;
            }
            if (staff == low.staff && step <= lowStep) {
                lowStep = step;
                lowStem = stem;
            }
        }
    }
    const int average = count > 0 ? sum / count : 0;
    if (count == 0) high = lowStep = 0;
    double slope = 0.0;
    if (firstStep != lastStep && GetPrefSlantedBeams())
        slope = firstStep > lastStep ? kBeamSlope : -kBeamSlope;

    bool above;
    if (side)
        above = *side;
    else if (BeamDirectionFromVoice(beam)) {
        above = VoiceStemsUp(beam);
        // Stems turned apart where voices share a staff keep their side.
        if (SharedStaffVoices::KeepsTurnedSide(beam, above)) above = !above;
    } else
        above = average <= kBeamLayoutMiddleStep;
    beam->SetDirection(above ? Beam::kUp : Beam::kDown);

    const int32_t distance = gNoteSymbols.beamNoteDistance;
    int32_t x0 = 0, y0 = 0;
    if (above) {
        const int32_t ls = top.staff ? top.staff->GetLineSpace() : 0;
        y0 = top.bottom - (ls / 2) * high + ls / 2 - ls * distance / kBeamLayoutPercent;
        x0 = highStem ? highStem->GetBeamX(port) : 0;
    } else {
        const int32_t ls = low.staff ? low.staff->GetLineSpace() : 0;
        y0 = low.bottom - (ls / 2) * lowStep + ls / 2 + ls * distance / kBeamLayoutPercent;
        x0 = lowStem ? lowStem->GetBeamX(port) : 0;
    }
    double intercept = y0 - slope * x0;
    // A beam over the notes of one staff lies where every stem reaches the staff.
    if (top.staff && top.staff == low.staff)
        intercept = InterceptReachingStaff(port, beam, top.staff, above, slope, intercept);
    BeamLine line;
    if (markers.empty()) return line;
    const int32_t x1 = markers.front()->GetHolder()->GetBeamX(port);
    const int32_t x2 = markers.back()->GetHolder()->GetBeamX(port);
    line.start = Point{x1, TruncInBeamLayout(x1 * slope + intercept)};
    line.end = Point{x2, TruncInBeamLayout(x2 * slope + intercept)};
    return line;
}

} // namespace

BeamLine ComputeBeamLine(GraphicPort* port, Beam* beam) {
    return BeamLineOnSide(port, beam, std::nullopt);
}

void FitBeamOnSide(GraphicPort* port, Beam* beam, bool above) {
    FitBeamSymbolsToLine(port, beam, nullptr, BeamLineOnSide(port, beam, above));
}

void FitBeamSymbolsToLine(GraphicPort* port, Beam* beam, System*, const BeamLine& line) {
    const int32_t x1 = line.start.h, y1 = line.start.v;
    const int32_t x2 = line.end.h, y2 = line.end.v;
    const float slope = x2 > x1 ? static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1) : 0.0f;
    for (BeamMarker* marker : beam->Markers()) {
        BeamSymbol* holder = marker->GetHolder();
        if (!holder) continue;
        const int32_t x = holder->GetBeamX(port);
        const int32_t y = TruncInBeamLayout(static_cast<double>((x - x1) * slope) + y1);
        if (auto* stem = KindCast<Stem>(holder))
            stem->SetEndPoint(port, y);
        else if (auto* rest = dynamic_cast<Pause*>(holder))
            rest->SetStaffY(y);
    }
}

void LayOutInsertedBeam(GraphicPort* port, Beam* beam, System* system) {
    PrepareBeamMarkers(beam);
    FitBeamSymbolsToLine(port, beam, system, ComputeBeamLine(port, beam));
}

void FinishBeam(GraphicPort* port, Beam* beam) {
    const size_t count = beam->Markers().size();
    Check(count >= 1, "counter>=1", kBeamLayoutFile, __LINE__);
    if (count == 1) {
        FinishSingleMarkerBeam(beam);
        return;
    }
    FitBeamSymbolsToLine(port, beam, nullptr, ComputeBeamLine(port, beam));
    SetMarkerSidesByBeamValue(beam);
}
