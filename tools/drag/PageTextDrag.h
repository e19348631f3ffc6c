#pragma once

#include "display/ObjList.h"
#include "tools/drag/Dragger.h"

#include <cstdint>

class PageText;

// The drag of a free text of a page: it follows the pointer in page units as
// far as the paper's edges (PageText::KeepOnPaper), and stays on its page.
class PageTextDrag : public Dragger {
public:
    PageTextDrag(int32_t x, int32_t y, WindowSheet* sheet, PageText* text);
    ~PageTextDrag() override;

    bool CanMove(int32_t dx, int32_t dy) override { return dx != 0 || dy != 0; }
    void MoveElement(GraphicPort* port, void* element, int32_t dx, int32_t dy, bool keyboard) override;
    void FinishElement(GraphicPort* port, void* element) override;

private:
    PageText* _text;
    ObjList _dragged;
};
