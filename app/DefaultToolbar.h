#pragma once

#include "app/DefaultToolbarMFC.h"
#include "display/Toolbar.h"
#include "edit/ToolbarState.h"

#include <cstdint>

class CZunaWinView;

// The main toolbar as the rest of the program sees it: the one place where the
// cursor mode (1 arrow, 2 insertion with the current palette tool, 3 eraser)
// and the voice filter are read and the cursor mode is switched, and where the
// page list is refilled after the number of pages or the current page changed.
// The main frame makes the one instance; the static operations work on it and
// do nothing (or answer the start-up values) while there is none. The
// editing code reads the same through ToolbarState, whose readers the tool
// bar installs. The framework's toolbar comes first among the bases, as Qt
// requires of the classes it derives.
class DefaultToolbar : public DefaultToolbarMFC, public Toolbar {
    Q_OBJECT
public:
    static constexpr int32_t kArrowMode = ToolbarState::kArrowMode;
    static constexpr int32_t kInsertMode = ToolbarState::kInsertMode;
    static constexpr int32_t kEraserMode = ToolbarState::kEraserMode;

    explicit DefaultToolbar(QWidget* parent = nullptr);
    ~DefaultToolbar() override;

    static DefaultToolbar* Instance() { return _instance; }

    static int32_t GetCursorMode();
    // Stores the mode, except while the score plays.
    static void SetCursorMode(int32_t mode);
    // Makes the current score window follow the stored mode: the arrow
    // cursor, the insertion tool's cursor with the caret hidden, or the eraser.
    static void ApplyCursorMode();
    // What a mode shows in the view: the arrow; the insertion tool's cursor;
    // the eraser. Insertion and the eraser hide the caret, take every shown
    // handle away and clear the handle kinds first. The main frame's three
    // mode buttons show their mode through it too.
    static void FollowCursorMode(CZunaWinView& view, int32_t mode);
    // The voice filter: 0 all voices, 1 .. 8 one voice.
    static bool AllVoicesShown();
    // The voice of the voice filter, 1 when all voices are shown.
    static int16_t GetCurrentVoice();
    // The page list holds 1 .. pages (nothing for fewer than one page).
    static void FillPageCombo(int pages);
    // Selects page number (entry number - 1) in the page list.
    static void SelectPage(int number);

private:
    static DefaultToolbar* _instance;
};
