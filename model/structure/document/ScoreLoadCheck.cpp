#include "model/structure/document/ScoreLoadCheck.h"

#include "model/graphics/GraphicLoadCheck.h"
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

#include <cstdint>
#include <initializer_list>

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

// Measure numbers are 16-bit: a multi-measure rest stands for 1 to 32767
// measures, and all of them together take no more numbers than that.
constexpr int32_t kMostMeasureNumbers = INT16_MAX;

bool MeasureCountLoadable(Measure* measure, int32_t& numbers) {
    auto* rest = dynamic_cast<MultiMeasure*>(measure);
    const int32_t count = rest ? rest->GetMeasureCount() : 1;
    if (count < 1 || count > kMostMeasureNumbers) return false;
    numbers += count;
    return numbers <= kMostMeasureNumbers;
}
// Stored coordinates are added and subtracted in 32 bits all over the
// drawing and the editing (a staff's bottom line, a measure's place on its
// page, a system's width). A loaded document keeps every coordinate of its
// systems, measures and staves within a quarter of the 32-bit range, and its
// staves to line counts and spacings whose products stay within it too, so
// that no such sum can overflow.
constexpr int32_t kMostCoordinate = INT32_MAX / 4;
constexpr int32_t kMostStaffLines = 100;
constexpr int32_t kMostLineSpace = 1 << 20;

bool CoordinatesInRange(std::initializer_list<int32_t> values) {
    for (int32_t value : values)
        if (value < -kMostCoordinate || value > kMostCoordinate) return false;
    return true;
}

bool StaffGeometryLoadable(Staff* staff) {
    return staff->GetLineCount() <= kMostStaffLines && staff->GetLineSpace() <= kMostLineSpace &&
           CoordinatesInRange({staff->GetTop(), staff->GetLeft(), staff->GetRight()});
}
} // namespace

bool ScoreStructureLoadable(Document* document) {
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPool();
    auto measureLoadable = [&](Measure* measure) {
        const ClassRegistration* kind = pool->ClassRecordOf(measure);
        return (kind == &Measure::Record || kind == &MultiMeasure::Record) && measure->IsLoadable() &&
               CoordinatesInRange({measure->GetLeft(), measure->GetRight(), measure->GetNaturalWidth()}) &&
               ClefKindsKnown(measure) && TempoMarksLoadable(measure) && SpannerAnchorsLoadable(measure) &&
               GraphicObjectsLoadable(measure);
    };
    auto docStaffLoadable = [&](DocStaff* docStaff) {
        return pool->ClassRecordOf(docStaff) == &DocStaff::Record && docStaff->IsLoadable();
    };
    // Staves are drawn by their line count and divided by their line spacing.
    auto stavesLoadable = [&](System* system) {
        for (Staff* staff : SystemStaffIterator(system)) {
            const ClassRegistration* kind = pool->ClassRecordOf(staff);
            if ((kind != &SimpleStaff::Record && kind != &StaffBot::Record) || !staff->IsLoadable() ||
                !StaffGeometryLoadable(staff))
                return false;
        }
        return true;
    };
    auto connectionLoadable = [&](Connection* connection) {
        return pool->ClassRecordOf(connection) == &Connection::Record && connection->IsLoadable();
    };
    // The layout counts: a system that holds measures is laid out for at
    // least one, a page that holds systems is set for at least one (the
    // dealing of measures and systems takes that many at a time).
    int32_t numbers = 0;
    auto systemLoadable = [&](System* system) {
        const bool empty = Children<SystemMeasureRel>(system).Next() == nullptr;
        return (empty || system->GetMeasureCount() >= 1) &&
               CoordinatesInRange(
                   {system->GetLeft(), system->GetTop(), system->GetRight(), system->GetHeight()}) &&
               AllChildren<SystemMeasureRel>(system,
                                             [&](Measure* measure) {
                                                 return measureLoadable(measure) &&
                                                        MeasureCountLoadable(measure, numbers);
                                             }) &&
               stavesLoadable(system) && AllChildren<ConnSystemRel>(system, connectionLoadable);
    };
    auto pageLoadable = [&](Page* page) {
        const bool empty = Children<PageSystemRel>(page).Next() == nullptr;
        return (empty || page->GetSystemCount() >= 1) && AllChildren<PageSystemRel>(page, systemLoadable);
    };
    // Pages are numbered and counted in 16 bits.
    int32_t pages = 0;
    auto pageCounted = [&](Page* page) { return ++pages <= INT16_MAX && pageLoadable(page); };
    return document->GetPageCount() >= 0 && AllChildren<DocumentDocStaffRel>(document, docStaffLoadable) &&
           AllChildren<DocumentPageRel>(document, pageCounted);
}
