#pragma once

#include "model/notes/DrawPatch.h"

class Slur;

// What the window sheet draws of a slur while its points are dragged: the
// slur itself, whatever marks it gains or loses on the way. The marks are
// out of the sheet meanwhile and one of them is filed again at the end.
class SlurOutline : public DrawPatch {
public:
    explicit SlurOutline(Slur* slur) : _slur(slur) {}

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

private:
    Slur* _slur;
};
