/*
 * Joins the lines of one staff and its entry in the system into one object, and supplies the
 * copying and removal that MultiStaff leaves open.
 */
#include "model/structure/staves/SimpleStaff.h"

namespace {
// The entry part starts at 38, so its links at 4 to 24 lie at 42 to 62 of the record.
constexpr int32_t kSimpleStaffPointers[] = {42, 46, 50, 54, 58, 62, 4, 8, 12};
constexpr FieldSwap kSimpleStaffSwaps[] = {
    Word32(4),  Word32(8),  Word32(12), Word32(16), Word32(20), Word32(24), Word32(28), Word16(32),
    Word16(34), Word16(36), Word32(42), Word32(46), Word32(50), Word32(54), Word32(58), Word32(62)};
} // namespace

PERSISTENT_CLASS(SimpleStaff, "SimpleStaff", SimpleStaff_creator, kSimpleStaffPointers, kSimpleStaffSwaps);

SimpleStaff::SimpleStaff(int32_t top, int32_t left, int32_t right, int16_t lineCount, int32_t lineSpace,
                         int16_t flag)
    : Staff(top, left, right, lineCount, lineSpace, flag) {}

// Copied for undo while whole: the base destructors rewrite the virtual-table words.
SimpleStaff::~SimpleStaff() {
    MemoryManager::Touch(this);
}

MultiStaff* SimpleStaff::CloneAt(int32_t x) {
    // The width is kept: a staff from 100 to 900 cloned at 150 ends at 950.
    int32_t left = Staff::GetLeft();
    return new SimpleStaff(Staff::GetTop(), x, GetRight() + (x - left), 5, Staff::GetLineSpace(), 1);
}

void SimpleStaff::RemoveStaves(WindowZuna* window, System* system) {
    RemoveStaffFromSystem(window, system, this);
}
