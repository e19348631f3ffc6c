#pragma once

#include "platform/HookSlots.h"

class Irregular;
class Slur;
class TieValue;

// The handles that the current score window shows for a tie, a tuplet or a
// slur live in the window's ring of control points, which the model does not
// know. When such a symbol is destroyed, its handle (or handle set) must go
// first, or the window would keep a handle on freed memory: the destructors
// call the removers that the control-point code installs at start-up. Before
// that nothing is shown, so there is nothing to remove. Main thread only.
class ShownHandles {
public:
    struct Removers {
        void (*tie)(TieValue* tie);        // its handle, erased, unlinked and deleted
        void (*tuplet)(Irregular* tuplet); // its handle set, points erased, unlinked and freed
        void (*slur)(Slur* slur);          // likewise
    };
    // Null members remove a remover.
    static void Install(const Removers& removers) { _removers = removers; }

    static void RemoveFor(TieValue* tie) {
        if (_removers.tie) _removers.tie(tie);
    }
    static void RemoveFor(Irregular* tuplet) {
        if (_removers.tuplet) _removers.tuplet(tuplet);
    }
    static void RemoveFor(Slur* slur) {
        if (_removers.slur) _removers.slur(slur);
    }

private:
    static inline Removers _removers{};
    static inline const bool _hookSlot = HookSlots::Register(
        "ShownHandles", [] { return _removers.tie && _removers.tuplet && _removers.slur; });
};
