#include "edit/structure/CrowdedSystems.h"

#include "edit/notes/MeasureSpacing.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/MeasureStaffLyrics.h"
#include "edit/structure/PageList.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemStartRefresh.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"

#include <algorithm>
#include <vector>

namespace {

// The system's measures share its width from where its staves start, as the
// reflows justify a system: a measure that came from another system stands
// within this one from now on.
void JustifyInCrowdedSystems(System* system) {
    SystemMeasureRel::Justify(system, StavesStartAt(system), system->GetRight());
}

// The system's last measure goes to the front of the next system, which is
// set to hold one more; after the document's last system it goes into a new
// system on that system's model, set to hold as many as the system keeps.
void MoveLastMeasureOn(GraphicPort* port, WindowSheet* sheet, Document* document, System* system,
                       System* next) {
    Measure* last = Children<SystemMeasureRel>(system).Previous();
    const auto kept = static_cast<int16_t>(SystemMeasureRel::CountMeasures(system) - 1);
    SystemMeasureRel::Unlink(last);
    system->SetMeasureCount(kept);
    JustifyInCrowdedSystems(system);
    if (next) {
        const auto held = static_cast<int16_t>(SystemMeasureRel::CountMeasures(next) + 1);
        SystemMeasureRel::InsertAfter(next, last, nullptr);
        DrawMeasureOnItsSystemStaves(last);
        next->SetMeasureCount(std::max(next->GetMeasureCount(), held));
        JustifyInCrowdedSystems(next);
        RelinkMeasureStaffDocStaffs(document);
        return;
    }
    System* holding = CreateHoldingSystem(document);
    SystemMeasureRel::Link(holding, last);
    holding->SetMeasureCount(1);
    DistributeOverflowMeasures(port, sheet, document, holding);
    // The new system takes the measures added after it later, as the one it
    // continues would have.
    System* made = DocumentSystems(document).back();
    made->SetMeasureCount(std::max(made->GetMeasureCount(), kept));
    SystemMeasureRel::Justify(made);
}

} // namespace

bool SystemHoldsItsMeasures(GraphicPort* port, System* system) {
    int64_t needed = 0;
    for (Measure* measure : Children<SystemMeasureRel>(system))
        needed += MeasureSpacing::WidthNeeded(port, measure);
    return needed <= int64_t(system->GetRight()) - StavesStartAt(system);
}

MovedOn MoveOnMeasuresThatDoNotFit(GraphicPort* port, WindowSheet* sheet, Document* document, System* start,
                                   System* last) {
    MovedOn result;
    if (!start) return result;
    std::vector<System*> systems = DocumentSystems(document);
    auto at = std::find(systems.begin(), systems.end(), start);
    bool inRange = true;
    bool received = true;
    for (size_t i = static_cast<size_t>(at - systems.begin()); i < systems.size() && (inRange || received);
         ++i) {
        System* system = systems[i];
        received = false;
        while (SystemMeasureRel::CountMeasures(system) > 1 && !SystemHoldsItsMeasures(port, system)) {
            System* next = i + 1 < systems.size() ? systems[i + 1] : nullptr;
            MoveLastMeasureOn(port, sheet, document, system, next);
            // The measure that now starts the next system shows its clef and
            // key, the one it took the place of no longer does.
            RefreshSystemStarts(port, sheet, document);
            if (!next) systems = DocumentSystems(document);
            result.lastReceived = systems[i + 1];
            ++result.measures;
            if (!result.first) result.first = system;
            received = true;
        }
        if (SystemMeasureRel::CountMeasures(system) == 1 && !SystemHoldsItsMeasures(port, system))
            result.crowded = true;
        if (system == last) inRange = false;
    }
    if (result.first) {
        ShiftSystemsToLeftMargin(document);
        UpdateFirstSystemIndents(port, document);
    }
    return result;
}
