#pragma once

#include "model/notes/GenericNote.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;

#pragma pack(push, 2)

// A note head. Record of 50 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Note : public GenericNote {
public:
    ~Note() override;

    uint8_t _reserved28[4];  // 28: zero
    FontSymbol* _head;       // 32: head glyph
    uint8_t _side;           // 36: side of the stem line
    uint8_t _accidentalCode; // 37
    int32_t _auxLong;        // 38
    int16_t _step;           // 42: staff step
    int32_t _size;           // 44: percent
    uint8_t _hidden;         // 48
    uint8_t _reserved49;     // 49: zero
};

#pragma pack(pop)

static_assert(sizeof(Note) == 50);
static_assert(offsetof(Note, _reserved28) == 28);
static_assert(offsetof(Note, _head) == 32);
static_assert(offsetof(Note, _side) == 36);
static_assert(offsetof(Note, _accidentalCode) == 37);
static_assert(offsetof(Note, _auxLong) == 38);
static_assert(offsetof(Note, _step) == 42);
static_assert(offsetof(Note, _size) == 44);
static_assert(offsetof(Note, _hidden) == 48);
static_assert(offsetof(Note, _reserved49) == 49);
