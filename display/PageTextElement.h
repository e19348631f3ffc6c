#pragma once

#include "display/ListElem.h"

class PageText;

// A selection element holding a page text; the text is not owned.
class PageTextElement : public ListElem {
public:
    explicit PageTextElement(PageText* text) : ListElem(text) {}

    PageText* GetPageText() const { return static_cast<PageText*>(GetObject()); }
};
