#include "edit/notes/BeamFitting.h"

#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// The secondary levels whose side a run of markers may change, in the order they are set.
constexpr std::array<uint8_t, 3> kSideChangeLevels = {16, 32, 64};

// The up and the other stems among markers [from, to); rests are not counted.
struct BeamStemCount {
    int up = 0;
    int other = 0;
};

BeamStemCount CountBeamStems(const std::vector<BeamMarker*>& markers, size_t from, size_t to) {
    BeamStemCount count;
    for (size_t i = from; i < to; ++i) {
        auto* stem = dynamic_cast<Stem*>(markers[i]->GetHolder());
        if (!stem) continue;
        if (stem->IsUp())
            ++count.up;
        else
            ++count.other;
    }
    return count;
}

bool MarkerReachesLevel(BeamMarker* marker, uint8_t level) {
    return marker->GetNoteValue() >= level && marker->GetBeamValue() >= level;
}

// The line's height at x, exact at both ends (integer arithmetic, truncated toward zero).
int32_t BeamLineY(const Point& first, const Point& last, int32_t x) {
    if (last.h == first.h) return first.v;
    return first.v + (last.v - first.v) * (x - first.h) / (last.h - first.h);
}

void FitBeamMember(GraphicPort* port, BeamMarker* marker, const Point& at, int32_t y) {
    BeamSymbol* holder = marker->GetHolder();
    if (auto* rest = dynamic_cast<Pause*>(holder)) {
        if (rest->GetStaffY() != y) rest->SetStaffY(y);
    } else if (auto* stem = dynamic_cast<Stem*>(holder)) {
        // A stem already on the line is left alone (a length written back
        // from its own end could lose a unit to truncation), unless its end
        // lies behind its head, where it must turn to the beam's side.
        if (y != at.v || stem->GetLength() < 0) stem->SetEndPoint(port, y);
    }
}

// The first and the last marker whose holder is a stem; null when there is none.
std::pair<BeamMarker*, BeamMarker*> OuterStemMarkers(const std::vector<BeamMarker*>& markers) {
    BeamMarker* first = nullptr;
    BeamMarker* last = nullptr;
    for (BeamMarker* marker : markers) {
        if (!dynamic_cast<Stem*>(marker->GetHolder())) continue;
        if (!first) first = marker;
        last = marker;
    }
    return {first, last};
}

void PutRestOnLine(GraphicPort* port, BeamMarker* marker, const Point& first, const Point& last) {
    auto* rest = dynamic_cast<Pause*>(marker->GetHolder());
    if (!rest) return;
    const int32_t y = BeamLineY(first, last, marker->GetPoint(port).h);
    if (rest->GetStaffY() != y) rest->SetStaffY(y);
}

} // namespace

void PutRestEndsOnStemLine(GraphicPort* port, Beam* beam) {
    const std::vector<BeamMarker*> markers = beam->Markers();
    const auto [firstStem, lastStem] = OuterStemMarkers(markers);
    if (!firstStem) return;
    const Point first = firstStem->GetPoint(port);
    const Point last = lastStem->GetPoint(port);
    PutRestOnLine(port, markers.front(), first, last);
    PutRestOnLine(port, markers.back(), first, last);
}

void FitStemsToBeam(GraphicPort* port, Beam* beam, System*) {
    const std::vector<BeamMarker*> markers = beam->Markers();
    if (markers.empty()) return;
    const Point first = markers.front()->GetPoint(port);
    const Point last = markers.back()->GetPoint(port);
    for (size_t i = 0; i < markers.size(); ++i) {
        const Point at = markers[i]->GetPoint(port);
        const int32_t y = i == 0 ? first.v : i + 1 == markers.size() ? last.v : BeamLineY(first, last, at.h);
        FitBeamMember(port, markers[i], at, y);
    }
    VoteBeamDirection(beam);
    SetSideChangeLevels(beam);
}

void VoteBeamDirection(Beam* beam) {
    const std::vector<BeamMarker*> markers = beam->Markers();
    const BeamStemCount count = CountBeamStems(markers, 0, markers.size());
    const uint8_t direction = count.up > count.other ? Beam::kUp : Beam::kDown;
    if (beam->GetDirection() != direction) beam->SetDirection(direction);
}

void SetSideChangeLevels(Beam* beam) {
    const std::vector<BeamMarker*> markers = beam->Markers();
    for (BeamMarker* marker : markers)
        if (marker->GetFlipValue() != BeamMarker::kNoFlip) marker->SetFlipValue(BeamMarker::kNoFlip);
    const bool up = beam->GetDirection() == Beam::kUp;
    for (const uint8_t level : kSideChangeLevels) {
        size_t i = 0;
        while (i < markers.size()) {
            if (!MarkerReachesLevel(markers[i], level)) {
                ++i;
                continue;
            }
            size_t end = i + 1;
            while (end < markers.size() && MarkerReachesLevel(markers[end], level))
                ++end;
            const BeamStemCount count = CountBeamStems(markers, i, end);
            const bool against = up ? count.up == 0 && count.other > 0 : count.other == 0 && count.up > 0;
            if (against)
                for (size_t k = i; k < end; ++k)
                    markers[k]->SetFlipValue(std::min(markers[k]->GetFlipValue(), level));
            i = end;
        }
    }
}
