#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <vector>

class ControlPoint;
class WindowZuna;

// The common part of the drags of edit handles: every selected handle of the
// pressed handle's kind is an element, and all of them (with what they
// reshape, AddDragged) are the objects of the sheet's drag from the start. A
// press on a handle that was selected and a release without motion unselect it.
class HandleDrag : public Dragger {
public:
    HandleDrag(int32_t x, int32_t y, WindowZuna* window, ControlPoint* pressed, bool clickDeselects);
    ~HandleDrag() override;

protected:
    // Starts the sheet's drag over the listed objects; the drag classes list
    // them in their constructors first.
    void BeginSheetDrag();
    void AddDragged(DrawPatch* object);
    void Abandon(GraphicPort* port) override;
    WindowZuna* GetWindow() const { return _window; }

private:
    WindowZuna* _window;
    ControlPoint* _pressed;
    bool _clickDeselects;
    ObjList _drawList;
    std::vector<DrawPatch*> _listed;
};
