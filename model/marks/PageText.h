#pragma once

#include "model/notes/DrawPatch.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class GenericText;

#pragma pack(push, 2)

// A free text of a page. Record of 32 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class PageText : public DrawPatch {
public:
    ~PageText() override;

    Bot2T<PageText, 50, 3> _page; // 4: member: page (PagePageTextRel)
    uint8_t _reserved12[8];       // 12: never written
    GenericText* _text;           // 20: owned
    int32_t _x;                   // 24
    int32_t _y;                   // 28
};

#pragma pack(pop)

ROLE_MEMBER(PageText, _page);

static_assert(sizeof(PageText) == 32);
static_assert(offsetof(PageText, _page) == 4);
static_assert(offsetof(PageText, _reserved12) == 12);
static_assert(offsetof(PageText, _text) == 20);
static_assert(offsetof(PageText, _x) == 24);
static_assert(offsetof(PageText, _y) == 28);
