#pragma once

#include "platform/HookSlots.h"

#include <cstdint>

// The cursor mode of the main toolbar, which lives in the shell, as the model
// reads it: a slur answers a click only in the eraser mode. The toolbar state
// installs the reader when the shell installs its own; without a reader the
// arrow mode is read.
class CursorModeQuery {
public:
    using Reader = int32_t (*)();
    static constexpr int32_t kEraserMode = 3;

    static void Install(Reader reader) { _reader = reader; }
    static bool EraserActive() { return _reader && _reader() == kEraserMode; }

private:
    static inline Reader _reader = nullptr;
    static inline const bool _hookSlot =
        HookSlots::Register("CursorModeQuery", [] { return _reader != nullptr; });
};
