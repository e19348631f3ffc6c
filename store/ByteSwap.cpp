/*
 * Reverses two- and four-byte fields in place by exchanging bytes from both ends inward.
 */
#include "store/ByteSwap.h"

#include <utility>

namespace {
void Reverse(void* field, int width) {
    auto* bytes = static_cast<unsigned char*>(field);
    // Width 4 swaps bytes 0 and 3, then 1 and 2.
    for (int i = 0; i < width / 2; ++i)
        std::swap(bytes[i], bytes[width - 1 - i]);
}
} // namespace

void SwapShort(void* field) {
    Reverse(field, 2);
}
void SwapLong(void* field) {
    Reverse(field, 4);
}
void SwapPointer(void* field) {
    Reverse(field, 4);
}
void* SwapChar(void* field) {
    return field;
}
void* SwapByte(void* field) {
    return field;
}
