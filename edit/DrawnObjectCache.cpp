/*
 * Keeps one shared selection of drawn objects and a valid flag beside it. InSelectionArea fills
 * the selection from the sheet while the flag is clear and otherwise returns it as it stands.
 * Flush empties it and clears the flag, so the next request reads the sheet again.
 */
#include "edit/DrawnObjectCache.h"

#include "display/ListElem.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "port/GraphicPort.h"
#include "store/MemoryManager.h"
#include "store/TrackedAllocation.h"

Selection* DrawnObjectCache::_cache = nullptr;
unsigned char DrawnObjectCache::_valid = 0;

Selection& DrawnObjectCache::Get() {
    if (!_cache) {
        _cache = new Selection;
        // The cache names drawn objects by raw pointers: every closed edit
        // step, undo and redo may have freed some, so each of them empties it.
        MemoryManager::AddAfterStepHook(&DrawnObjectCache::Flush);
    }
    return *_cache;
}

Selection& DrawnObjectCache::InSelectionArea(GraphicPort* port, WindowSheet* sheet) {
    Selection& cache = Get();
    if (!IsValid()) {
        WRegion* area = port ? port->GetSelection() : nullptr;
        if (sheet && area) {
            Selection drawn = sheet->SelectInRegion(area);
            cache.MoveAllFrom(drawn);
        }
        // Set even when there was no sheet or area, so an empty result is also reused until the
        // next Flush.
        SetValid();
    }
    return cache;
}

void DrawnObjectCache::Flush() {
    // There is no cache before first use or after Destroy.
    if (_cache) {
        SelectionIterator cursor(*_cache);
        for (ListElem* element : cursor) {
            _cache->Remove(element);
            TrackedDelete(element);
        }
    }
    _valid = 0;
}

void DrawnObjectCache::Destroy() {
    delete _cache;
    _cache = nullptr;
    _valid = 0;
}
