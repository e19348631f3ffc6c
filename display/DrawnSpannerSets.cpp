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
#include <typeinfo>
#include <utility>
#include <vector>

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

constexpr int kNoAnchorRow = -1;

// The first row whose anchor class the object is of, or kNoAnchorRow. The row
// follows from the object's class alone, so it is found by the casts once per
// class and looked up after that: a page's drawing asks for every object,
// nearly none of them anchors.
int AnchorRowInDrawnSpannerSets(DrawPatch* object) {
    static std::vector<std::pair<const std::type_info*, int>> rowOfClass;
    const std::type_info* type = &typeid(*object);
    for (const auto& [known, row] : rowOfClass)
        if (known == type) return row;
    int row = kNoAnchorRow;
    const void* owner = nullptr;
    for (int test = 0; test < 9 && row == kNoAnchorRow; ++test)
        if (kAnchorRows[test](object, owner)) row = test;
    rowOfClass.emplace_back(type, row);
    return row;
}

} // namespace

bool ShouldDrawInPass(DrawPatch* object) {
    const int row = AnchorRowInDrawnSpannerSets(object);
    if (row == kNoAnchorRow) return true;
    const void* owner = nullptr;
    kAnchorRows[row](object, owner);
    return gDrawn[row].insert(owner).second;
}

void ClearMarkSets() {
    for (auto& drawn : gDrawn)
        drawn.clear();
}
