#pragma once

#include "display/handles/ControlPoint.h"
#include "model/structure/coordinates/MarkValueCrd.h"

// A handle on the note-side mark of a tie, at one end of the tie (end 0 the
// first note, 1 the second). No showing command makes one and it has no drag;
// it keeps the selection behaviour of the base. It keeps a copy of the mark's
// coordinate, which places it; its square has the line space of the note's
// staff.
class MarkValueCP : public ControlPoint {
public:
    MarkValueCP(int32_t x, int32_t y, const MarkValueCrd& coordinate, uint8_t end);
    ~MarkValueCP() override;

    bool IsBoundTo(const void* object) const override;

    MarkValueCrd* GetMarkValueCrd() { return &_markValueCrd; }
    uint8_t GetEnd() const { return _end; }

private:
    MarkValueCrd _markValueCrd;
    uint8_t _end;
};
