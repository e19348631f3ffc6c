#pragma once

#include "store/SingleCollection.h"

#include <cstddef>
#include <cstdint>

class Stringa;

#pragma pack(push, 2)

// A named, counted music-font glyph object of a document. Record of 22 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class FontSymbol {
public:
    virtual ~FontSymbol();

    Bot3T<FontSymbol, 30, 3> _document;  // 4: member: document (DocumentFontSymbolRel)
    Bot3T<FontSymbol, 34, 3> _composite; // 8: member: a composite symbol's list
    uint8_t _reserved12[4];              // 12: never written
    Stringa* _name;                      // 16: glyph name
    int16_t _refCount;                   // 20
};

#pragma pack(pop)

ROLE_MEMBER(FontSymbol, _document);
ROLE_MEMBER(FontSymbol, _composite);

static_assert(sizeof(FontSymbol) == 22);
static_assert(offsetof(FontSymbol, _document) == 4);
static_assert(offsetof(FontSymbol, _composite) == 8);
static_assert(offsetof(FontSymbol, _reserved12) == 12);
static_assert(offsetof(FontSymbol, _name) == 16);
static_assert(offsetof(FontSymbol, _refCount) == 20);
