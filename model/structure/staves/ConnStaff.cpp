/*
 * Describes the record's three link words for storage and byte swapping, and releases both
 * memberships on destruction; there is no other state to free.
 */
#include "model/structure/staves/ConnStaff.h"

namespace {
constexpr int32_t kConnStaffPointers[] = {4, 8, 12};
constexpr FieldSwap kConnStaffSwaps[] = {Word32(4), Word32(8), Word32(12)};
} // namespace

PERSISTENT_CLASS(ConnStaff, "ConnStaff", ConnStaffCreator, kConnStaffPointers, kConnStaffSwaps);

ConnStaff::~ConnStaff() {
    ReleaseLinks(_connection);
    ReleaseLinks(_staff);
}
