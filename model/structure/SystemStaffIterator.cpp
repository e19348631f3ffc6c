/*
 * Flattens a system's entries into one run of staves by moving two cursors together. Placing the
 * walk makes an entry current, and Step then takes sub-staves until they run out before it moves
 * to the neighbouring entry. With entries A (simple), B (custom: b1, b2) and C (simple), Next
 * yields A, b1, b2, C, then null.
 */
#include "model/structure/SystemStaffIterator.h"

#include "model/structure/SimpleStaff.h"
#include "model/structure/StaffBot.h"
#include "model/structure/StaffCustom.h"

namespace {
// The group of sub-staves that an entry is, or null for a simple staff.
StaffCustom* AsCustom(MultiStaff* entry) {
    return entry && entry->IsCustom() ? static_cast<StaffCustom*>(entry) : nullptr;
}
// The staff that a simple entry is.
Staff* StaffOf(MultiStaff* entry) {
    // Valid only for an entry that is not custom: the cast goes down to SimpleStaff, then up to
    // its Staff base.
    return static_cast<SimpleStaff*>(entry);
}
} // namespace

void SystemStaffIterator::Enter(MultiStaff* entry) {
    _current = entry;
    if (StaffCustom* custom = AsCustom(entry)) _subStaves.SetParent(custom);
}

void SystemStaffIterator::SetParent(System* system) {
    _entries.SetParent(system);
    Enter(_entries.Next());
}

void SystemStaffIterator::SetChild(MultiStaff* entry) {
    _entries.SetChild(entry);
    Enter(entry);
}

void SystemStaffIterator::SetStaff(Staff* staff) {
    if (auto* subStaff = dynamic_cast<StaffBot*>(staff)) {
        SetChild(StaffCustomStaffBotRel::GetStaffCustom(subStaff));
        return;
    }
    // A simple entry has no sub-staves to start, so Enter is not needed.
    MultiStaff* entry = static_cast<SimpleStaff*>(staff);
    _entries.SetChild(entry);
    _current = entry;
}

// One step of the walk in either direction.
Staff* SystemStaffIterator::Step(bool forward) {
    auto subStaff = [&]() -> Staff* { return forward ? _subStaves.Next() : _subStaves.Previous(); };
    auto entry = [&] { return forward ? _entries.Next() : _entries.Previous(); };
    if (AsCustom(_current)) {
        if (Staff* staff = subStaff()) return staff;
        // The group is used up; a simple neighbour falls through to the code below.
        Enter(entry());
        if (AsCustom(_current)) return subStaff();
    }
    if (!_current) return nullptr;
    Staff* staff = StaffOf(_current);
    // Moves on before returning, so the current entry is again one still to come.
    Enter(entry());
    return staff;
}

Staff* SystemStaffIterator::Next(int) {
    return Step(true);
}

Staff* SystemStaffIterator::Previous(int) {
    return Step(false);
}
