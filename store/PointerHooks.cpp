#include "store/PointerHooks.h"

#include "store/InternalPointerCNTRL.h"
#include "store/InternalPointerPDC.h"
#include "store/IteratorPointerCNTRL.h"
#include "store/IteratorPointerPDC.h"

namespace {

// The five strategies, made before the program's main routine runs (constant
// initialisation: their constructors are constexpr, so no start-up order matters).
PointerImplementation gPointerImplementation;
InternalPointerPDC gInternalPointerPDC;
InternalPointerCNTRL gInternalPointerCNTRL;
IteratorPointerPDC gIteratorPointerPDC;
IteratorPointerCNTRL gIteratorPointerCNTRL;

} // namespace

PointerImplementation* PointerHooks::_slots[static_cast<int>(PointerHook::Count)] = {};

void PointerHooks::Install() {
    auto set = [](PointerHook hook, PointerImplementation* strategy) { _slots[Index(hook)] = strategy; };
    set(PointerHook::RingLink, &gInternalPointerCNTRL);
    set(PointerHook::RingCursor, &gIteratorPointerCNTRL);
    set(PointerHook::WindowRing, &gInternalPointerCNTRL);
    set(PointerHook::AggregationNext, &gInternalPointerPDC);
    set(PointerHook::AggregationSource, &gInternalPointerPDC);
    set(PointerHook::AggregationCursor, nullptr);
    set(PointerHook::TransientAggregationNext, &gInternalPointerCNTRL);
    set(PointerHook::TransientAggregationSource, &gInternalPointerCNTRL);
    set(PointerHook::TransientAggregationCursor, &gIteratorPointerCNTRL);
    set(PointerHook::DoubleAggregationNext, &gInternalPointerPDC);
    set(PointerHook::DoubleAggregationPrevious, &gInternalPointerPDC);
    set(PointerHook::DoubleAggregationCursor, nullptr);
    set(PointerHook::CollectionLink, &gInternalPointerPDC);
    set(PointerHook::CollectionCursor, nullptr);
    // The plain strategy and the pool-cursor strategy fill no slot in this
    // configuration; they exist so that a slot can be given them.
    (void)gPointerImplementation;
    (void)gIteratorPointerPDC;
}

void* ReleaseIteratorPointer(void* field) {
    PointerHooks::Release(PointerHook::RingCursor, field);
    return field;
}
