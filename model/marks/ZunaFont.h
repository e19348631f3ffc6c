#pragma once

#include "store/DoubleAggregation.h"

#include <cstddef>
#include <cstdint>

class Stringa;
class WinFont;

#pragma pack(push, 2)

// A text font of a document, shared and counted. Record of 34 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class ZunaFont {
public:
    virtual ~ZunaFont();

    BotT<ZunaFont, 3, 3> _document; // 4: member: document (DocumentFontRel)
    Stringa* _face;                 // 16
    int32_t _size;                  // 20
    int8_t _style;                  // 24
    uint8_t _filler25;              // 25
    WinFont* _font;                 // 26: run-time port font; meaningless in a file
    int32_t _refCount;              // 30
};

#pragma pack(pop)

ROLE_MEMBER(ZunaFont, _document);

static_assert(sizeof(ZunaFont) == 34);
static_assert(offsetof(ZunaFont, _document) == 4);
static_assert(offsetof(ZunaFont, _face) == 16);
static_assert(offsetof(ZunaFont, _size) == 20);
static_assert(offsetof(ZunaFont, _style) == 24);
static_assert(offsetof(ZunaFont, _filler25) == 25);
static_assert(offsetof(ZunaFont, _font) == 26);
static_assert(offsetof(ZunaFont, _refCount) == 30);
