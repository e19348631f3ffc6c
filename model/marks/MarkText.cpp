#include "model/marks/MarkText.h"

namespace {
constexpr int32_t kPointers[] = {4, 8, 12, 16};
constexpr FieldSwap kSwaps[] = {Word32(4), Word32(8), Word32(12), Word32(16)};
} // namespace

PERSISTENT_CLASS(MarkText, "MarkText", MarkTextCreator, kPointers, kSwaps);

MarkText::~MarkText() {
    ReleaseLinks(_staffGroup);
    ReleaseLinks(_measureStaffText);
}
