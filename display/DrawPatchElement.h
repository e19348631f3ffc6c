#pragma once

#include "display/ListElem.h"

class DrawPatch;

// A selection element holding a drawn object of the window sheet; the object
// is not owned and outlives the element.
class DrawPatchElement : public ListElem {
public:
    explicit DrawPatchElement(DrawPatch* object) : ListElem(object) {}
    ~DrawPatchElement() override;

    DrawPatch* GetDrawPatch() const { return static_cast<DrawPatch*>(GetObject()); }
};
