#include "display/DrawnSpannerSets.h"

#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MarkValue.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/DrawPatch.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"

#include <array>
#include <set>

namespace {

// One set per anchor class, in the order the classes are tested.
std::array<std::set<const void*>, 9> gDrawn;

// The owner that an anchor of class Anchor leads to, through its relation.
template <class Anchor, auto GetOwner> bool OwnerInDrawnSpannerSets(DrawPatch* object, const void*& owner) {
    Anchor* anchor = dynamic_cast<Anchor*>(object);
    if (!anchor) return false;
    owner = GetOwner(anchor);
    return true;
}

using OwnerTest = bool (*)(DrawPatch*, const void*&);

const OwnerTest kAnchorRows[9] = {
    OwnerInDrawnSpannerSets<BeamMarker, &BeamBeamMarkerRel::GetBeam>,
    OwnerInDrawnSpannerSets<MarkIrreg, &MarkIrregIrregRel::GetIrregular>,
    OwnerInDrawnSpannerSets<MarkValue, &TieValueMarkValueRel::GetTieValue>,
    OwnerInDrawnSpannerSets<MarkSlur, &SlurMarkSlurRel::GetSlur>,
    OwnerInDrawnSpannerSets<MarkHairpin, &HairpinMarkHairpinRel::GetHairpin>,
    OwnerInDrawnSpannerSets<MarkEndings, &EndingsMarkEndingsRel::GetEndings>,
    OwnerInDrawnSpannerSets<MarkOttava, &OttavaMarkOttavaRel::GetOttava>,
    OwnerInDrawnSpannerSets<MarkTrillo, &TrilloMarkTrilloRel::GetTrillo>,
    OwnerInDrawnSpannerSets<MarkPedale, &PedaleMarkPedaleRel::GetPedale>,
};

} // namespace

bool ShouldDrawInPass(DrawPatch* object) {
    for (int row = 0; row < 9; ++row) {
        const void* owner = nullptr;
        if (kAnchorRows[row](object, owner)) return gDrawn[row].insert(owner).second;
    }
    return true;
}

void ClearMarkSets() {
    for (auto& drawn : gDrawn)
        drawn.clear();
}
