#pragma once

#include "model/notes/Claf.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The clef at the start of a staff line. Record of 34 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class StaticClaf : public Claf {
public:
    ~StaticClaf() override;
};

#pragma pack(pop)

static_assert(sizeof(StaticClaf) == 34);
