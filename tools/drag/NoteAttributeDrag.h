#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class NoteAttribute;

// The drag of a note attribute (an accidental, articulation, ornament,
// fingering and the like) relative to its note, in thousandths of the
// staff's line space: an accidental moves sideways only, its height being
// its note's; every other attribute moves freely.
class NoteAttributeDrag : public Dragger {
public:
    NoteAttributeDrag(int32_t x, int32_t y, WindowSheet* sheet, NoteAttribute* attribute);
    ~NoteAttributeDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

private:
    NoteAttribute* _attribute;
    int32_t _lineSpace;
    ObjList _dragged;
};
