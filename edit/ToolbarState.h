#pragma once

#include "model/marks/CursorModeQuery.h"
#include "platform/HookSlots.h"

#include <cstdint>

// What the editing code reads of the main toolbar, which lives in the shell:
// the cursor mode (1 arrow, 2 insertion with the palette tool, 3 eraser) and
// the voice filter. The shell installs the readers at start-up; before that,
// and without a toolbar, the arrow mode and all voices (voice 1) are read.
class ToolbarState {
public:
    static constexpr int32_t kArrowMode = 1;
    static constexpr int32_t kInsertMode = 2;
    static constexpr int32_t kEraserMode = 3;

    struct Readers {
        int32_t (*cursorMode)();
        int16_t (*currentVoice)();
        bool (*allVoicesShown)();
    };
    // Also hands the cursor mode to the model, where slurs read it.
    static void Install(const Readers& readers) {
        _readers = readers;
        CursorModeQuery::Install(readers.cursorMode);
    }

    static int32_t CursorMode() { return _readers.cursorMode ? _readers.cursorMode() : kArrowMode; }
    // 1 .. 8; 1 when all voices are shown.
    static int16_t CurrentVoice() { return _readers.currentVoice ? _readers.currentVoice() : int16_t(1); }
    static bool AllVoicesShown() { return _readers.allVoicesShown ? _readers.allVoicesShown() : true; }

private:
    static inline Readers _readers{};
    static inline const bool _hookSlot = HookSlots::Register("ToolbarState", [] {
        return _readers.cursorMode && _readers.currentVoice && _readers.allVoicesShown;
    });
};
