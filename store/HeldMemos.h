#pragma once

#include "platform/DebugChecks.h"

// The memo scopes alive (MeasureHeaderWidths::Held and its kin), counted in
// builds with debug checks only. An undo or redo exchanges whole blocks of
// the pool, which changes whatever a memo remembers, so none may be held
// then: the pool's Undo and Redo check it.
class HeldMemos {
public:
    static void Enter() {
        if constexpr (kDebugChecks) ++_depth;
    }
    static void Leave() {
        if constexpr (kDebugChecks) --_depth;
    }
    static void CheckNoneHeld(int line) {
        if constexpr (kDebugChecks)
            Check(_depth == 0, "no memo scope held across undo or redo", "HeldMemos.h", line);
    }

private:
    static inline int _depth = 0;
};
