#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// An owned pool copy of a C string. Record of 4 bytes, no virtual table.
class Stringa {
public:
    char* _text; // 0
};

#pragma pack(pop)

static_assert(sizeof(Stringa) == 4);
static_assert(offsetof(Stringa, _text) == 0);
