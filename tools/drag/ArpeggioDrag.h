#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class Arpeggio;
class MeasureStaff;
class Page;
class System;

// The drag of an arpeggio: by its lower end, up or down, never above its
// upper end; or whole, in both directions, passing over a bar line into the
// neighbouring measure of the same staff with both ends (the upper end
// decides), and stopping at the staff's first and last bar lines.
class ArpeggioDrag : public Dragger {
public:
    enum class Grip : uint8_t { kNone, kAll, kBottom };
    static constexpr int32_t kGripReach = 100;

    // The grip under the page point: none unless it lies within reach of the
    // upper end's x; the lower end when also within reach of its height.
    static Grip GripAt(GraphicPort* port, Arpeggio* arpeggio, int32_t leftMargin, int32_t x, int32_t y);

    ArpeggioDrag(Grip grip, int32_t x, int32_t y, WindowSheet* sheet, Arpeggio* arpeggio, GraphicPort* port,
                 Page* page);
    ~ArpeggioDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    Grip GetGrip() const { return _grip; }

private:
    Grip _grip;
    Arpeggio* _arpeggio;
    MeasureStaff* _cell;
    GraphicPort* _port;
    Page* _page;
    ObjList _dragged;
};
