/*
 * Manages the group's name as an owned heap object that is created with the group, replaced as a
 * whole and deleted with it.
 */
#include "model/structure/staves/AllStaff.h"

#include "model/marks/Stringa.h"

namespace {
constexpr int32_t kAllStaffPointers[] = {12, 4, 8};
constexpr FieldSwap kAllStaffSwaps[] = {Word32(4), Word32(8), Word32(12), Word32(16)};
} // namespace

PERSISTENT_CLASS(AllStaff, "AllStaff", AllStaff_creator, kAllStaffPointers, kAllStaffSwaps);

AllStaff::AllStaff(const char* name, int32_t distance) : _name(new Stringa(name)), _lowerDistance(distance) {}

AllStaff::~AllStaff() {
    // Touched first because the delete below changes what this record refers to before any field
    // is written.
    MemoryManager::Touch(this);
    if (_name) {
        delete _name;
        ClearPointer(this, _name);
    }
    ReleaseLinks(_textMarks);
    ReleaseLinks(_staffEntries);
}

std::string_view AllStaff::GetName() const {
    return _name ? _name->Text() : std::string_view();
}

void AllStaff::SetName(const char* name) {
    MemoryManager::Touch(this);
    if (_name) {
        // The old name goes before the copy is made, so the argument must not point into the
        // current name's text.
        delete _name;
        ClearPointer(this, _name);
    }
    SetField(this, _name, new Stringa(name));
}
