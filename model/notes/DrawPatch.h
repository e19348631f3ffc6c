#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The drawable-object interface of the score. Its part of a record is one
// virtual-table word; the four drawing operations come with the display of
// the symbols, and until then a virtual destructor gives the word.
class DrawPatch {
public:
    virtual ~DrawPatch();
};

#pragma pack(pop)

static_assert(sizeof(DrawPatch) == 4);
