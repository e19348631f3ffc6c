#pragma once

#include "display/handles/ControlPoint.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/coordinates/TieValueCrd.h"

class TieValue;

// The handle of a tie's curve height: dragging it up or down changes the
// tie's curvature. It keeps a copy of the tie's coordinate and of the
// coordinate of the system it is shown in, which places it; its square has
// the line space of the staff of the tie's first note.
class TieValueCP : public ControlPoint {
public:
    TieValueCP(int32_t x, int32_t y, const TieValueCrd& tie, const SystemCrd& system);
    ~TieValueCP() override;

    // The offsets of the handle: its square centred on the middle of the tie's
    // curve, (y₁ + 6c + y₂) / 8 with the ends at heights y₁ and y₂ and both
    // inner points at c; horizontally midway between the two ends when both
    // lie in one system, else at the system's start (x offset 0 less half
    // the side). (0, 0) for a tie that cannot be drawn.
    static Point PlaceFor(GraphicPort* port, TieValue* tie);
    // The handle of the tie in the window's ring, null when it shows none.
    static TieValueCP* FindIn(WindowZuna* window, TieValue* tie);

    void SetSelected(bool flag, WindowZuna* window) override;
    // Filed (and so drawn) only when the tie ends on the sheet's page: the
    // handle of a tie that runs on to the next page stays in the ring
    // undrawn, and is drawn there once that page is shown.
    void InsertHandles(GraphicPort* port, WindowSheet* sheet, bool draw = false) override;
    bool IsBoundTo(const void* object) const override;

    TieValueCrd* GetTieValueCrd() { return &_tieValueCrd; }

private:
    TieValueCrd _tieValueCrd;
    SystemCrd _systemCrd;
};
