#pragma once

#include "platform/AssertFailed.h"

#include <cstdint>

// The byte offsets of the 32-bit fields of a persistent class that hold
// persistent pointers (addresses inside the pool, or null).
class PointerFieldList {
public:
    constexpr PointerFieldList() = default;
    constexpr PointerFieldList(const int32_t* offsets, int16_t size) : _offsets(offsets), _size(size) {}

    int16_t Size() const { return _size; }
    // Inline: the reader and the document check ask it for every field of every object.
    int32_t At(int i) const {
        Check(i < _size, "i < size", "Persistency", 7);
        return _offsets[i];
    }

private:
    const int32_t* _offsets = nullptr;
    int16_t _size = 0;
};
