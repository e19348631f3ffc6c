/*
 * Describes the stored layout of a measure staff, takes it out of its links on destruction, and
 * finds its drawing staff again through its measure's system and its document staff.
 */
#include "model/structure/document/MeasureStaff.h"

#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

namespace {
// The document staff link fills offsets 20, 24 and 28; the 16-bit value at 32 is no pointer, so it
// appears among the swaps only and puts the staff pointer at 34.
constexpr int32_t kMeasureStaffPointers[] = {4, 8, 12, 16, 20, 24, 28, 34};
constexpr FieldSwap kMeasureStaffSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16), Word32(20),
                                            Word32(24), Word32(28), Word16(32), Word32(34)};
} // namespace

PERSISTENT_CLASS(MeasureStaff, "MeasureStaff", MeasureStaffCreator, kMeasureStaffPointers,
                 kMeasureStaffSwaps);

MeasureStaff::MeasureStaff(Staff* staff) : _staff(staff) {}

MeasureStaff::~MeasureStaff() {
    ClearPointer(this, _staff);
    ReleaseLinks(_docStaff);
    ReleaseLinks(_measure);
    ReleaseLinks(_voices);
    ReleaseLinks(_staffSymbols);
}

// The stored staff is written with an undo copy: an undo that brings back the
// old staves must bring back the pointer to them as well.
void MeasureStaff::UpdateStaff() {
    DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(this);
    System* system = SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(this));
    // Stays null both when the measure has no system and when no staff there matches, so the one
    // check below covers both cases.
    Staff* found = nullptr;
    if (system) {
        for (Staff* staff : SystemStaffIterator(system))
            if (DocStaffStaffRel::GetDocStaff(staff) == docStaff) {
                found = staff;
                break;
            }
    }
    Check(found != nullptr, "staff", "MeasureStaff", 42);
    SetStaff(found);
}
