#include "tools/insert/PendingSlurMarks.h"

#include "display/InsertionCaret.h"
#include "display/WindowClosingHook.h"
#include "display/WindowOverlay.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "port/GraphicPort.h"
#include "port/Rect.h"
#include "port/WinPort.h"
#include "store/Globals.h"

#include <algorithm>
#include <vector>

namespace {

// A square reaches a third of a line space from its point, and at least
// this many pixels at any zoom.
constexpr int32_t kLeastMarkPixels = 3;
constexpr int32_t kMarkReachPerSpace = 3;

// Where the squares are shown: the window and its page, and the squares'
// page rectangles.
struct SlurMarkState {
    WindowZuna* window = nullptr;
    const void* page = nullptr;
    std::vector<Rect> squares;
};

SlurMarkState& Marks() {
    static SlurMarkState state;
    return state;
}

bool StillShowsMarks(WindowZuna* window) {
    const SlurMarkState& marks = Marks();
    return window && marks.window == window && window->GetSheet() && marks.page == window->GetPage();
}

void FillSlurMarkSquares(WindowZuna* window) {
    GraphicPort* port = window->GetPort();
    port->SetOrigin(0, 0);
    for (const Rect& square : Marks().squares)
        port->FillRect(square.left, square.top, square.right, square.bottom, &BlackColor, true);
}

void ForgetClosingWindowInPendingSlurMarks(WindowZuna* window) {
    if (Marks().window == window) Marks() = SlurMarkState{};
}

} // namespace

void PendingSlurMarks::Show(WindowZuna* window, int32_t x, int32_t y, int32_t lineSpace) {
    if (!window || !window->GetSheet() || !window->GetPort()->GetHDC()) return;
    AddWindowClosingListener(&ForgetClosingWindowInPendingSlurMarks);
    WindowOverlay::Install(&PendingSlurMarks::Redraw);
    SlurMarkState& marks = Marks();
    if (!StillShowsMarks(window)) {
        Clear();
        marks.window = window;
        marks.page = window->GetPage();
    }
    int32_t least = kLeastMarkPixels;
    window->GetPort()->ScaleFromDevice(least);
    const int32_t reach = std::max(least, lineSpace / kMarkReachPerSpace);
    const Rect square{x - reach, y - reach, x + reach, y + reach};
    marks.squares.push_back(square);
    GraphicPort* port = window->GetPort();
    // The caret's inverted line leaves first: inverted again over the square,
    // it would cut it.
    if (InsertionCaret* caret = window->GetCaret()) caret->Lift(port);
    port->SetOrigin(0, 0);
    port->FillRect(square.left, square.top, square.right, square.bottom, &BlackColor, true);
}

void PendingSlurMarks::Clear() {
    SlurMarkState& marks = Marks();
    WindowZuna* window = marks.window;
    if (window && StillShowsMarks(window)) {
        WindowSheet* sheet = window->GetSheet();
        for (const Rect& square : marks.squares) {
            // Grown by half its side: every pixel its edges may touch.
            const int32_t grow = (square.right - square.left) / 2;
            const Rect touched{square.left - grow, square.top - grow, square.right + grow,
                               square.bottom + grow};
            for (int32_t i = 0; i < sheet->CellCount(); ++i) {
                SheetCell& cell = sheet->Cell(i);
                if (!touched.RectSect(cell.rectangle).EmptyRect()) cell.dirty = 1;
            }
        }
    }
    marks = SlurMarkState{};
}

void PendingSlurMarks::Redraw(WindowZuna* window) {
    if (!StillShowsMarks(window) || !window->GetPort()->GetHDC()) return;
    FillSlurMarkSquares(window);
}

WindowZuna* PendingSlurMarks::Window() {
    return Marks().window;
}
