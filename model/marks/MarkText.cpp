/*
 * Registers the text anchor for storage, with its four link words as pointers, and releases both
 * links on destruction.
 */
#include "model/marks/MarkText.h"

namespace {
constexpr int32_t kMarkTextPointers[] = {4, 8, 12, 16};
constexpr FieldSwap kMarkTextSwaps[] = {Word32(4), Word32(8), Word32(12), Word32(16)};
} // namespace

PERSISTENT_CLASS(MarkText, "MarkText", MarkTextCreator, kMarkTextPointers, kMarkTextSwaps);

MarkText::~MarkText() {
    ReleaseLinks(_staffGroup);
    ReleaseLinks(_measureStaffText);
}
