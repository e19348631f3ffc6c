/*
 * Builds the four-point handle set of a slur, finds it again in a window's ring and manages the
 * coordinate the set owns.
 */
#include "display/handles/SlurAllCP.h"

#include "display/WindowZuna.h"
#include "model/marks/Slur.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"

SlurAllCP::SlurAllCP() = default;

SlurAllCP::~SlurAllCP() {
    // The base class destroys the points after this; each has its own coordinate copy, so none of
    // them refers to the one freed here.
    if (_ownedSystemCrd) TrackedDelete(_ownedSystemCrd);
}

void SlurAllCP::AdoptSystemCrd(SystemCrd* coordinate) {
    // Adopting the same coordinate twice must not free it, or the pointer stored next would
    // dangle.
    if (_ownedSystemCrd && _ownedSystemCrd != coordinate) TrackedDelete(_ownedSystemCrd);
    _ownedSystemCrd = coordinate;
    SetSystemCrd(coordinate);
}

SlurAllCP* SlurAllCP::Make(GraphicPort* port, Slur* slur, const SystemCrd& shown) {
    // Refused before anything is allocated, so returning null leaves nothing to free.
    if (!slur || !slur->IsPlaceable()) return nullptr;
    auto* set = TrackedCreate<SlurAllCP>("SlurAllCP", __LINE__);
    set->AdoptSystemCrd(TrackedCreate<SystemCrd>("SlurAllCP", __LINE__, shown));
    for (uint8_t k = 0; k < Slur::kPoints; ++k) {
        MeasureStaff* anchor = slur->GetAnchor(k);
        Measure* measure = MeasureMeasureStaffRel::GetMeasure(anchor);
        System* system = SystemMeasureRel::GetSystem(measure);
        // Only the document comes from the shown coordinate; page and system follow this point's
        // anchor, so a slur across two pages gets points with different pages.
        const SystemCrd crd(shown.document, PageSystemRel::GetPage(system), system);
        const Point at = SlurCP::PlaceFor(port, slur, k);
        set->AddPoint(TrackedCreate<SlurCP>("SlurAllCP", __LINE__, at.h, at.v, slur, k, crd));
    }
    return set;
}

SlurAllCP* SlurAllCP::FindIn(WindowZuna* window, Slur* slur) {
    SlurAllCP* found = nullptr;
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&found, slur](ControlPoint* handle) {
        auto* set = dynamic_cast<SlurAllCP*>(handle);
        // The walk goes on after a match, so the test on found keeps the first one.
        if (!found && set && set->GetSlur() == slur) found = set;
    });
    return found;
}

Slur* SlurAllCP::GetSlur() {
    SlurCP* first = FirstPoint();
    return first ? first->GetSlur() : nullptr;
}
