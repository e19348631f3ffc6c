/*
 * Tells whether a multi-measure rest holds something it may not, and words the fault. FaultIn
 * walks the relations from the measure down to its staff cells and their voices, using Refuses to
 * pick the measures concerned and MayStandInRest to judge staff symbols.
 */
#include "model/structure/document/RestHoldsNoMusic.h"

#include "model/graphics/GraphicObj.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MarkUp.h"
#include "model/notes/MultiPause.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

namespace {
template <class Rel> bool HoldsAnyInRestRule(typename RelationWalk<Rel>::Parent* parent) {
    const auto children = LinkedChildrenOf<Rel>(parent);
    return children.begin() != children.end();
}
} // namespace

// Goes by the run-time class. A null measure gives false, as dynamic_cast of null is null, and
// FaultIn then reports no fault.
bool RestHoldsNoMusic::Refuses(const Measure* measure) {
    return dynamic_cast<const MultiMeasure*>(measure) != nullptr;
}

// This lists what is allowed, so a symbol of a newly added class is refused unless it derives from
// one of these.
bool RestHoldsNoMusic::MayStandInRest(StaffMeasureSymbol* symbol) {
    return dynamic_cast<MultiPause*>(symbol) || dynamic_cast<StaticClaf*>(symbol) ||
           dynamic_cast<ClafSignature*>(symbol) || dynamic_cast<TimeSignature*>(symbol) ||
           dynamic_cast<GraphicObj*>(symbol);
}

const char* RestHoldsNoMusic::FaultIn(Measure* measure) {
    if (!Refuses(measure)) return nullptr;
    if (HoldsAnyInRestRule<MeasureMeasureSymbolRel>(measure))
        return "a multi-measure rest holding a measure's symbol (a chord, an ending, a coda, a tempo mark)";
    // Other time elements may stay; only a MarkUp counts as a fault.
    for (TimeElement* element : LinkedChildrenOf<MeasureTimeElementRel>(measure))
        if (dynamic_cast<MarkUp*>(element)) return "a multi-measure rest holding a sound event";
    // A voice without symbols passes. The first fault ends the walk, so with several faults the
    // order of these checks decides which message is returned.
    for (MeasureStaff* cell : LinkedChildrenOf<MeasureMeasureStaffRel>(measure)) {
        for (Voice* voice : LinkedChildrenOf<MeasureStaffVoiceRel>(cell))
            if (HoldsAnyInRestRule<VoiceVoiceSymbolRel>(voice))
                return "a multi-measure rest holding a chord or a rest";
        for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(cell))
            if (!MayStandInRest(symbol))
                return "a multi-measure rest holding a staff's symbol (a clef change, a dynamic, a text, a "
                       "spanner's anchor)";
    }
    return nullptr;
}
