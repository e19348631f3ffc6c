#pragma once

#include "platform/HookSlots.h"
#include "store/PointerImplementation.h"

#include <cstdint>

// The kinds of pointer field of the relation containers and their cursors.
// Each kind has one hook slot; the pointer-control kind of a relation (1 for
// transient objects, 3 for pool objects, 5 for the ring of score windows)
// chooses which slots its fields use.
enum class PointerHook : uint8_t {
    RingLink,                   // next of a ring element, last of a ring head
    RingCursor,                 // the four fields of a ring cursor
    WindowRing,                 // the ring link of the score windows
    AggregationNext,            // single aggregation between pool objects
    AggregationSource,          //
    AggregationCursor,          //
    TransientAggregationNext,   // single aggregation between transient objects
    TransientAggregationSource, //
    TransientAggregationCursor, //
    DoubleAggregationNext,      // double aggregation (pool objects only)
    DoubleAggregationPrevious,  //
    DoubleAggregationCursor,    //
    CollectionLink,             // single collection (pool objects only)
    CollectionCursor,           //
    Count
};

// The hook table: one strategy (or none) per kind of pointer field. Every
// container calls its field's hook before it writes the field (WillWrite) and
// before it follows a pointer (CheckPointer); a null slot skips the call. The
// slots are empty until Install, which start-up calls right after the class
// registrations; they never change afterwards. With the installed table a link
// write between pool objects reaches the undo barrier Touch, a transient link
// is checked for null before it is followed, and everything else does nothing.
class PointerHooks {
public:
    static void Install();
    static PointerImplementation* Slot(PointerHook hook) { return _slots[Index(hook)]; }

    static void WillWrite(PointerHook hook, void* field) {
        if (PointerImplementation* strategy = Slot(hook)) strategy->WillWrite(field);
    }
    static void CheckPointer(PointerHook hook, const void* pointer) {
        if (PointerImplementation* strategy = Slot(hook)) strategy->Check(pointer);
    }
    static void Register(PointerHook hook, void* field) {
        if (PointerImplementation* strategy = Slot(hook)) strategy->Register(field);
    }
    static void Release(PointerHook hook, void* field) {
        if (PointerImplementation* strategy = Slot(hook)) strategy->Release(field);
    }

private:
    static constexpr int Index(PointerHook hook) { return static_cast<int>(hook); }
    static PointerImplementation* _slots[static_cast<int>(PointerHook::Count)];
    static inline const bool _hookSlot =
        HookSlots::Register("PointerHooks", [] { return _slots[Index(PointerHook::RingLink)] != nullptr; });
};

// Releases one cursor field through the ring-cursor hook and returns the field.
void* ReleaseIteratorPointer(void* field);
