#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <functional>

class BoxGraphicObj;
class Document;
class WindowZuna;

// The rubber band of the rectangle and ellipse tools: the shape is made at
// the press point at the band's first motion, in the drag's edit step, and
// follows the pointer with its second corner, so that making and sizing are
// one undo step. A press released without motion makes nothing and opens no
// step: the last edit stays the one to undo. At the release the corners are
// put in order; a shape smaller than 10 stored units both ways is deleted
// again and leaves nothing.
class GraphicBoxDrag : public Dragger {
public:
    static constexpr int32_t kSmallestSize = 10;
    // Makes the shape of zero size at the press point, linked and filed in
    // the window's sheet; null where nothing can be made.
    using BoxMaker = std::function<BoxGraphicObj*(GraphicPort* port)>;

    GraphicBoxDrag(int32_t x, int32_t y, WindowZuna* window, BoxMaker make);
    ~GraphicBoxDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

    // The shape the band pulls out; null before its first motion.
    BoxGraphicObj* GetBox() const { return _box; }

private:
    void DeleteBox();

    WindowZuna* _window;
    BoxMaker _make;
    BoxGraphicObj* _box = nullptr;
    ObjList _drawList;
};
