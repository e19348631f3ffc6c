/*
 * Describes the system's 42-byte record to the store and writes its fields. The constructor
 * assigns them directly, while every later change goes through SetField.
 */
#include "model/structure/document/System.h"

namespace {
// Offsets 4 and 8 are the two words of _page; 12, 16 and 20 are the staves, measures and
// connections.
constexpr int32_t kSystemPointers[] = {4, 8, 12, 16, 20};
constexpr FieldSwap kSystemSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16), Word32(20),
                                      Word32(24), Word32(28), Word32(32), Word32(36), Word16(40)};
} // namespace

PERSISTENT_CLASS(System, "System", System_creator, kSystemPointers, kSystemSwaps);

System::System(int32_t left, int32_t top, int32_t right, int32_t height) {
    // The pool hands out zeroed objects: the links start null.
    _left = left;
    _top = top;
    _right = right;
    _height = height;
    _measureCount = 0;
}

System::~System() {
    ReleaseLinks(_connections);
    ReleaseLinks(_measures);
    ReleaseLinks(_staves);
    ReleaseLinks(_page);
}

void System::SetLeft(int32_t x) {
    SetField(this, _left, x);
}
void System::SetRight(int32_t x) {
    SetField(this, _right, x);
}
void System::SetTop(int32_t y) {
    SetField(this, _top, y);
}
void System::SetHeight(int32_t height) {
    SetField(this, _height, height);
}
// Stores the number only; no measure is linked or unlinked here.
void System::SetMeasureCount(int16_t count) {
    SetField(this, _measureCount, count);
}
