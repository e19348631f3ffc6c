#include "model/structure/document/ScoreLoadCheck.h"

#include "model/marks/SpannerLoadCheck.h"
#include "model/notes/Claf.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/TempoMarkLoadCheck.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "store/NewMemoryPool.h"

namespace {
// The children of a parent in a relation, each handed to `check` until one fails.
template <class Rel, class P, class Check> bool AllChildren(P* parent, Check&& check) {
    for (auto* child : Children<Rel>(parent))
        if (!check(child)) return false;
    return true;
}

// Every clef of the measure is of a known kind: pitches and key-signature
// names are read from the kind.
bool ClefKindsKnown(Measure* measure) {
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
            auto* clef = dynamic_cast<Claf*>(symbol);
            if (clef && !ClafKinds::IsValid(clef->GetKind())) return false;
        }
    return true;
}
} // namespace

bool ScoreStructureLoadable(Document* document) {
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPool();
    auto measureLoadable = [&](Measure* measure) {
        const ClassRegistration* kind = pool->ClassRecordOf(measure);
        return (kind == &Measure::Record || kind == &MultiMeasure::Record) && measure->IsLoadable() &&
               ClefKindsKnown(measure) && TempoMarksLoadable(measure) && SpannerAnchorsLoadable(measure);
    };
    auto docStaffLoadable = [&](DocStaff* docStaff) {
        return pool->ClassRecordOf(docStaff) == &DocStaff::Record && docStaff->IsLoadable();
    };
    // Staves are drawn by their line count and divided by their line spacing.
    auto stavesLoadable = [&](System* system) {
        for (Staff* staff : SystemStaffIterator(system)) {
            const ClassRegistration* kind = pool->ClassRecordOf(staff);
            if ((kind != &SimpleStaff::Record && kind != &StaffBot::Record) || !staff->IsLoadable())
                return false;
        }
        return true;
    };
    auto connectionLoadable = [&](Connection* connection) {
        return pool->ClassRecordOf(connection) == &Connection::Record && connection->IsLoadable();
    };
    auto systemLoadable = [&](System* system) {
        return AllChildren<SystemMeasureRel>(system, measureLoadable) && stavesLoadable(system) &&
               AllChildren<ConnSystemRel>(system, connectionLoadable);
    };
    return AllChildren<DocumentDocStaffRel>(document, docStaffLoadable) &&
           AllChildren<DocumentPageRel>(
               document, [&](Page* page) { return AllChildren<PageSystemRel>(page, systemLoadable); });
}
