#include "model/structure/staves/ConnStaff.h"

namespace {
constexpr int32_t kPointers[] = {4, 8, 12};
constexpr FieldSwap kSwaps[] = {Word32(4), Word32(8), Word32(12)};
} // namespace

PERSISTENT_CLASS(ConnStaff, "ConnStaff", ConnStaffCreator, kPointers, kSwaps);

ConnStaff::~ConnStaff() {
    ReleaseLinks(_connection);
    ReleaseLinks(_staff);
}
