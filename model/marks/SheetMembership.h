#pragma once

class DrawPatch;
class WindowSheet;

// Whether a window sheet holds an object: the anchors of a spanning symbol
// file the symbol's pieces through the first of them that the sheet holds.
// The sheet belongs to the display, above the model, which installs the test
// when it is loaded; without it (and without a sheet) nothing counts as held.
class SheetMembership {
public:
    using Test = bool (*)(WindowSheet* sheet, DrawPatch* object);
    static void Install(Test test) { _test = test; }
    static bool Holds(WindowSheet* sheet, DrawPatch* object) {
        return sheet && _test && _test(sheet, object);
    }

private:
    static inline Test _test = nullptr;
};
