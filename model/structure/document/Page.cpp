/*
 * Registers Page with the persistent store and changes its numbers through SetField once it
 * exists; the constructor, filling a new object, assigns directly.
 */
#include "model/structure/document/Page.h"

namespace {
// These offsets and the swap list below repeat the layout in Page.h: four link words, two 16-bit
// numbers and four 32-bit margins, bytes 4 to 39. They must change together.
constexpr int32_t kPagePointers[] = {4, 8, 12, 16};
constexpr FieldSwap kPageSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16), Word16(20),
                                    Word16(22), Word32(24), Word32(28), Word32(32), Word32(36)};
} // namespace

PERSISTENT_CLASS(Page, "Page", Page_creator, kPagePointers, kPageSwaps);

Page::Page(int16_t number) {
    // The pool hands out zeroed objects: the links start null, the margins 0.
    _number = number;
    number_of_systems = 0;
}

Page::~Page() {
    ReleaseLinks(_pageTexts);
    ReleaseLinks(_systems);
    ReleaseLinks(_document);
}

void Page::SetNumber(int16_t number) {
    SetField(this, _number, number);
}
void Page::SetSystemCount(int16_t count) {
    SetField(this, number_of_systems, count);
}
void Page::SetLeftMargin(int32_t margin) {
    SetField(this, _leftMargin, margin);
}
void Page::SetRightMargin(int32_t margin) {
    SetField(this, _rightMargin, margin);
}
void Page::SetTopMargin(int32_t margin) {
    SetField(this, _topMargin, margin);
}
void Page::SetBottomMargin(int32_t margin) {
    SetField(this, _bottomMargin, margin);
}
