/*
 * Works out where a tuplet's handles stand, and builds, moves and finds the set that holds them.
 * Make and FollowTuplet both take their positions from PlacesFor, so a moved handle lands where a
 * newly made one would. A point's index is also its slot in the array of places, which links
 * creation to later moves.
 */
#include "display/handles/IrregularCP.h"

#include "display/WindowZuna.h"
#include "model/marks/Irregular.h"
#include "model/structure/contexts/DrawContextGeometry.h"

#include <array>

IrregularCP::IrregularCP() = default;

IrregularCP::~IrregularCP() = default;

bool IrregularCP::PlacesFor(GraphicPort* port, Irregular* tuplet, Places& places) {
    Irregular::Figure figure;
    if (!tuplet || !tuplet->LayOut(port, figure)) return false;
    System* system = Irregular::Context::Current().system;
    const int32_t left = system ? DrawContextGeometry::SystemLeft(system) : 0;
    // Horizontally the squares are centred on their points.
    const int32_t half = figure.lineSpace / 2;
    // With left 500, line space 100 and p1 at (900, 400), half is 50 and the left end handle gets
    // (350, 300).
    const Point leftEnd{figure.p1.h - left - half, figure.p1.v - kAboveEnd};
    const Point rightEnd{figure.p2.h - left - half, figure.p2.v - kAboveEnd};
    // The number's x is the mean of two ends already shifted by half, so half is not subtracted
    // again; adding kAboveEnd back gives the height of p2 itself.
    places = {Point{leftEnd.h, figure.y1}, Point{rightEnd.h, figure.y2}, leftEnd, rightEnd,
              Point{(leftEnd.h + rightEnd.h) / 2, rightEnd.v + kAboveEnd}};
    return true;
}

IrregularCP* IrregularCP::Make(GraphicPort* port, Irregular* tuplet, const VoiceCrd& voice) {
    Places places;
    if (!PlacesFor(port, tuplet, places)) return nullptr;
    auto* set = TrackedCreate<IrregularCP>("IrregularCP", __LINE__);
    const IrregularCrd crd(tuplet);
    // Without a bracket the loop starts at the number and makes that handle alone, so the set is
    // never empty when back() is called below.
    for (uint8_t index = Irregular::ShowsBracket() ? IrregCP::kLeftHook : IrregCP::kNumber;
         index <= IrregCP::kNumber; ++index) {
        const Point at = places[index];
        set->AddPoint(TrackedCreate<IrregCP>("IrregularCP", __LINE__, at.h, at.v, crd, voice, index));
    }
    set->SetSystemCrd(set->Points().back()->GetVoiceCrd());
    return set;
}

void IrregularCP::FollowTuplet(GraphicPort* port) {
    Places places;
    if (!PlacesFor(port, GetIrregular(), places)) return;
    for (IrregCP* point : Points()) {
        const size_t index = point->GetIndex();
        // The place is picked by the point's own index, not by its position in the set: without a
        // bracket the first member has index 4.
        if (index < places.size()) point->SetOffset(places[index].h, places[index].v);
    }
}

IrregularCP* IrregularCP::FindIn(WindowZuna* window, Irregular* tuplet) {
    IrregularCP* found = nullptr;
    WindowZuna::ControlPointRing::ForEach(window->GetControlPoints(), [&found, tuplet](ControlPoint* handle) {
        auto* set = dynamic_cast<IrregularCP*>(handle);
        if (!found && set && set->GetIrregular() == tuplet) found = set;
    });
    return found;
}

Irregular* IrregularCP::GetIrregular() {
    IrregCP* first = FirstPoint();
    return first ? first->GetIrregularCrd()->GetIrregular() : nullptr;
}
