#pragma once

#include "display/handles/ControlPoint.h"
#include "model/structure/coordinates/StemCrd.h"

// The handle of a stem's free end: dragging it up or down changes the stem's
// length. It keeps a copy of the stem's coordinate, which places it; its
// square has the line space of the staff of the stem's end note (the first
// note of an up stem, the last of a down stem).
class StemCP : public ControlPoint {
public:
    StemCP(int32_t x, int32_t y, const StemCrd& coordinate);
    ~StemCP() override;

    // The offsets of the handle, from the stem's bounds and the line space ls
    // of its end note's staff: above the free end of an up stem (x = left +
    // ls / 2, y = top − ls), below that of a down stem (x = left − ls / 2, y =
    // bottom), the square centred on the stem line either way. A hidden up stem
    // is placed as an up stem. (0, 0) for a stem without notes.
    static Point PlaceFor(GraphicPort* port, const StemCrd& coordinate);
    // The staff of the stem's end note, null without one.
    static Staff* EndStaffOf(Stem* stem);

    // The stem's end, which a turn or a new length moves, places the handle.
    bool FollowsItsSymbol() const override { return true; }
    void PlaceAtItsSymbol(GraphicPort* port) override;

    void SetSelected(bool flag, WindowZuna* window) override;
    bool IsBoundTo(const void* object) const override;

    StemCrd* GetStemCrd() { return &_stemCrd; }

private:
    StemCrd _stemCrd;
};
