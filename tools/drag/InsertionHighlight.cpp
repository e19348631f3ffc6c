/*
 * Draws ledger lines straight onto a window's screen and takes them away by putting back the
 * pixels saved beforehand. One state serves all windows, so at most one saved piece exists at a
 * time. Showing at a new point first puts back the old piece, then saves the new area, then draws.
 * Before pixels go back, the window's sheet generation, scroll and zoom are compared with those
 * noted at saving.
 */
#include "tools/drag/InsertionHighlight.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/ZunaClick.h"
#include "model/structure/coordinates/StaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/staves/Staff.h"
#include "port/GraphicPort.h"
#include "port/Pixmap.h"
#include "port/WinPort.h"
#include "store/Globals.h"

#include <cstdlib>
#include <memory>

namespace {

// The lines reach two line spaces to each side of the pointer.
constexpr int32_t kHighlightLineSpaces = 2;
constexpr int32_t kHighlightMargin = 100;

// What the saved piece was taken from: the window, the generation of its
// sheet (a new one after every full redraw), its scroll and zoom.
struct HighlightState {
    // The last point asked for; both are 0 after an erase, so that the same point draws again.
    int32_t x = 0;
    int32_t y = 0;
    // A piece held here is what counts as lines being shown.
    std::unique_ptr<Pixmap> saved;
    WindowZuna* window = nullptr;
    uint32_t sheetGeneration = 0;
    int16_t hPos = 0;
    int16_t vPos = 0;
    int16_t zoom = 0;
};

HighlightState& Highlight() {
    static HighlightState state;
    return state;
}

// The saved pixels fit only the screen place they came from, so a single difference is enough to
// make them useless. The window must not be null.
bool StillShowsSavedScreen(WindowZuna* window) {
    const HighlightState& h = Highlight();
    return h.window == window && h.sheetGeneration == window->GetSheet()->Generation() &&
           h.hPos == window->HorizontalPosition() && h.vPos == window->VerticalPosition() &&
           h.zoom == window->GetPort()->_zoomRatio;
}

// The piece is given up in any case, but reaches the screen only if the view is unchanged. The
// last point stays, so a pointer resting where no lines are needed is not searched again.
void PutBack(WindowZuna* window) {
    HighlightState& h = Highlight();
    if (!h.saved) return;
    if (window && StillShowsSavedScreen(window)) window->GetPort()->RestoreBits(h.saved.get(), 1);
    h.saved.reset();
    h.window = nullptr;
}

} // namespace

// The staff is sought in the system's own coordinates: with the system's top at 3000, a y of 3200
// is looked up as 200. The system is set only together with a staff.
Staff* FindStaffAtPoint(Document* document, Page* page, int32_t x, int32_t y, System*& system) {
    system = nullptr;
    if (!document || !page) return nullptr;
    SystemCrd systemCrd(document, page, nullptr);
    System* found = FindSystemAtY(systemCrd, x, y);
    if (!found) return nullptr;
    StaffCrd staffCrd(document, page, found, nullptr, nullptr);
    Staff* staff = FindStaffAtY(staffCrd, x - page->GetLeftMargin(), y - found->GetTop());
    if (staff) system = found;
    return staff;
}

bool InsertionHighlightShown() {
    return Highlight().saved != nullptr;
}

// The stored window may outlast a dropped piece, so it counts only while a piece is held.
WindowZuna* InsertionHighlightWindow() {
    return Highlight().saved ? Highlight().window : nullptr;
}

void EraseInsertionHighlight(WindowZuna* window) {
    Highlight().x = Highlight().y = 0;
    PutBack(window);
}

// Lines shown in another window are left alone. Nothing is drawn, as the screen itself is going.
void ForgetInsertionHighlight(WindowZuna* window) {
    HighlightState& h = Highlight();
    if (h.window != window) return;
    h.saved.reset();
    h.window = nullptr;
    h.x = h.y = 0;
}

void ShowInsertionHighlight(WindowZuna* window, int32_t x, int32_t y) {
    HighlightState& h = Highlight();
    if (!window || !window->GetPort()->GetHDC()) return;
    if (h.saved && !StillShowsSavedScreen(window)) {
        // The window drew anew under the lines: nothing of them is left to put back.
        h.saved.reset();
        h.x = h.y = 0;
    }
    if (x == h.x && y == h.y) return;
    h.x = x;
    h.y = y;
    System* system = nullptr;
    Staff* staff = FindStaffAtPoint(window->GetDocument(), window->GetPage(), x, y, system);
    const int32_t step = staff ? staff->StepFromY(y - system->GetTop()) : 0;
    const int32_t count = staff ? staff->LedgerLineCount(step) : 0;
    if (count == 0) {
        PutBack(window);
        return;
    }
    const int32_t ls = staff->GetLineSpace();
    const int32_t top = system->GetTop();
    const int32_t reach = kHighlightLineSpaces * ls;
    const Rect area = staff->LedgerArea(step, 0, 2 * kHighlightLineSpaces * 100);
    // The piece is wider than the lines: with a line space of 200 they reach 200 to each side of
    // the pointer, the piece 500.
    const Rect r{x - reach - kHighlightMargin, area.top + top, x + reach + kHighlightMargin,
                 area.bottom + top};
    GraphicPort* port = window->GetPort();
    // The old lines must be gone before the new area is saved, or they would be saved as part of
    // the background.
    PutBack(window);
    h.saved.reset(port->SaveBits(&r, 1));
    h.window = window;
    h.sheetGeneration = window->GetSheet()->Generation();
    h.hPos = window->HorizontalPosition();
    h.vPos = window->VerticalPosition();
    h.zoom = port->_zoomRatio;
    port->SetOrigin(0, 0);
    port->SetPenColor(&BlackColor);
    for (int32_t k = 1; k <= std::abs(count); ++k) {
        // A positive count builds lines upward from the staff's top, a negative one downward from
        // its bottom: -2 gives lines one and two line spaces below.
        const int32_t lineY = top + (count > 0 ? staff->GetTop() - k * ls : staff->GetBottom() + k * ls);
        port->DrawLine(x - ls, lineY, x + ls, lineY);
    }
}
