#pragma once

#include <cstdint>

// The byte offsets of the 32-bit fields of a persistent class that hold
// persistent pointers (addresses inside the pool, or null).
class PointerFieldList {
public:
    constexpr PointerFieldList() = default;
    constexpr PointerFieldList(const int32_t* offsets, int16_t size) : _offsets(offsets), _size(size) {}

    int16_t Size() const { return _size; }
    int32_t At(int i) const;

private:
    const int32_t* _offsets = nullptr;
    int16_t _size = 0;
};
