#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

class BoxGraphicObj;
class Document;
class WindowZuna;

// The rubber band of the rectangle and ellipse tools: the shape the press
// made at the point follows the pointer with its second corner. It continues
// the edit step in which the press made the shape, so that making and sizing
// are one undo step. At the release the corners are put in order; a shape
// smaller than 10 stored units both ways (a click without motion included)
// is deleted again and leaves nothing.
class GraphicBoxDrag : public Dragger {
public:
    static constexpr int32_t kSmallestSize = 10;

    GraphicBoxDrag(int32_t x, int32_t y, WindowZuna* window, BoxGraphicObj* box);
    ~GraphicBoxDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

protected:
    void Abandon(GraphicPort* port) override;

private:
    void DeleteBox();

    WindowZuna* _window;
    BoxGraphicObj* _box;
    ObjList _drawList;
};
