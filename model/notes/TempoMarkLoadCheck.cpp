#include "model/notes/TempoMarkLoadCheck.h"

#include "model/marks/ZunaFont.h"
#include "model/notes/Tempo.h"
#include "model/notes/Time.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "store/NewMemoryPool.h"

namespace {
// A null pointer, or one to an object of that class.
bool NullOr(NewMemoryPool* pool, const void* object, const ClassRegistration& record) {
    return !object || pool->ClassRecordOf(object) == &record;
}
} // namespace

bool TempoMarksLoadable(Measure* measure) {
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPool();
    // The class of an object is read in front of the object's first byte: a
    // symbol that is not its object's first base (a cross-staff beam's
    // measure-symbol part) is looked up through its whole object.
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
        if (pool->ClassRecordOf(dynamic_cast<const void*>(symbol)) != &Time::Record) continue;
        auto* mark = static_cast<Time*>(symbol);
        if (!NullOr(pool, mark->GetNumbersFont(), ZunaFont::Record) ||
            !NullOr(pool, mark->GetMusicFont(), ZunaFont::Record) ||
            !NullOr(pool, mark->GetTempoElement(), Tempo::Record))
            return false;
    }
    for (TimeElement* element : Children<MeasureTimeElementRel>(measure)) {
        if (pool->ClassRecordOf(dynamic_cast<const void*>(element)) != &Tempo::Record) continue;
        if (!NullOr(pool, static_cast<Tempo*>(element)->GetTime(), Time::Record)) return false;
    }
    return true;
}
