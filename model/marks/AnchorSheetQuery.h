#pragma once

class DrawPatch;
class WindowSheet;

// Whether a window sheet holds an object, asked by the anchors of spanning
// symbols: the first anchor of a symbol that the sheet files carries the
// rectangles of the whole symbol, later anchors add none. The window sheet
// lives above the model and installs the answer at start-up; without it no
// anchor counts as held, so every anchor reports the rectangles.
struct AnchorSheetQuery {
    using Holds = bool (*)(WindowSheet* sheet, DrawPatch* object);

    // A null query removes it.
    static void Install(Holds holds);
    static bool SheetHolds(WindowSheet* sheet, DrawPatch* object);
};
