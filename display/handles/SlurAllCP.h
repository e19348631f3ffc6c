#pragma once

#include "display/handles/ControlPointSet.h"
#include "display/handles/SlurCP.h"

class Slur;

// The handle set of a slur: the handles of its four points. The set owns its
// system coordinate (the system shown when it was made, allocated with the
// tracked allocation) and frees it with itself. Points of the slur that lie on
// another page than the set's are members of the set but are not filed.
class SlurAllCP : public ControlPointSet<SlurAllCP, SlurCP, 201> {
public:
    SlurAllCP();
    ~SlurAllCP() override;

    // The set of the slur's handles as the showing command makes it: the
    // given system (that of the shown page) copied into the set's own
    // coordinate, then points 0 to 3, each placed in the system of its own
    // anchor. Null when a point of the slur has no usable anchor.
    static SlurAllCP* Make(GraphicPort* port, Slur* slur, const SystemCrd& shown);
    // The set of the slur in the window's ring, null when it shows none.
    static SlurAllCP* FindIn(WindowZuna* window, Slur* slur);

    // Gives the set a coordinate made with TrackedCreate; the set frees it.
    void AdoptSystemCrd(SystemCrd* coordinate);
    // The slur of the first point.
    Slur* GetSlur();

private:
    SystemCrd* _ownedSystemCrd = nullptr;
};
