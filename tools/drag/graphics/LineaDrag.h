#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

class GraphicObj;
class WindowZuna;

// The drag of a whole line grabbed on its stroke: both points move by the
// pointer's delta in the stored units of the line's measure staff (the line
// never changes measure staff), and its handles, when shown, follow.
class LineaDrag : public Dragger {
public:
    LineaDrag(int32_t x, int32_t y, WindowZuna* window, GraphicObj* line);
    ~LineaDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort*, void*) override {}

private:
    WindowZuna* _window;
    ObjList _drawList;
};
