/*
 * Checks the anchors of the spanning symbols met in one measure, first those standing on its
 * measure staves, then those standing on the measure itself. From each anchor the check goes up to
 * its symbol and back down to all the symbol's anchors, so one cut loose from another place still
 * fails this measure. The first failure ends the walk.
 */
#include "model/marks/SpannerLoadCheck.h"

#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/StaffSpannerMark.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"

#include <vector>

namespace {
// An anchor of neither kind counts as misplaced; a symbol that lists no anchors passes.
bool AnchorsPlaced(Spanner* spanner) {
    std::vector<DrawPatch*> anchors;
    spanner->GetAnchors(anchors);
    for (DrawPatch* anchor : anchors) {
        if (auto* mark = dynamic_cast<MarkEndings*>(anchor)) {
            if (!MeasureMeasureSymbolRel::GetMeasure(mark)) return false;
        } else if (auto* mark = dynamic_cast<StaffMeasureSymbol*>(anchor)) {
            if (!MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark)) return false;
        } else {
            return false;
        }
    }
    return true;
}
} // namespace

bool SpannerAnchorsLoadable(Measure* measure) {
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
            auto* mark = dynamic_cast<StaffSpannerMark*>(symbol);
            // An anchor linked to no symbol is passed over, not refused.
            Spanner* spanner = mark ? mark->GetSpanner() : nullptr;
            if (spanner && !AnchorsPlaced(spanner)) return false;
        }
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
        auto* mark = dynamic_cast<MarkEndings*>(symbol);
        Endings* ending = mark ? EndingsMarkEndingsRel::GetEndings(mark) : nullptr;
        if (ending && !AnchorsPlaced(ending)) return false;
    }
    return true;
}
