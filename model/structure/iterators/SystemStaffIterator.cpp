#include "model/structure/iterators/SystemStaffIterator.h"

#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "platform/KindCast.h"

namespace {
// The group of a custom entry, null for a simple one. Only groups say they
// are custom, which costs far less than a cast for every staff walked.
StaffCustom* CustomOf(MultiStaff* entry) {
    return entry && entry->IsCustom() ? static_cast<StaffCustom*>(entry) : nullptr;
}
// The staff of a simple entry: a simple staff is both a Staff and a MultiStaff.
Staff* StaffOfInSystemStaffIterator(MultiStaff* entry) {
    return KindCast<SimpleStaff>(entry);
}
} // namespace

SystemStaffIterator::SystemStaffIterator(System* system) : _entries(system) {
    Enter(_entries.Next());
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
    if (auto* subStaff = dynamic_cast<StaffBot*>(staff))
        SetChild(StaffCustomStaffBotRel::GetStaffCustom(subStaff));
    else
        SetChild(static_cast<SimpleStaff*>(staff));
}

void SystemStaffIterator::Enter(MultiStaff* entry) {
    _current = entry;
    if (StaffCustom* group = CustomOf(entry)) _subStaves.SetParent(group);
}

Staff* SystemStaffIterator::Step(bool forward) {
    while (_current) {
        if (CustomOf(_current)) {
            if (Staff* subStaff = forward ? _subStaves.Next() : _subStaves.Previous()) return subStaff;
            Enter(forward ? _entries.Next() : _entries.Previous());
        } else {
            Staff* staff = StaffOfInSystemStaffIterator(_current);
            Enter(forward ? _entries.Next() : _entries.Previous());
            return staff;
        }
    }
    return nullptr;
}

Staff* SystemStaffIterator::Next() {
    return Step(true);
}
Staff* SystemStaffIterator::Previous() {
    return Step(false);
}

std::vector<Staff*> SystemStaves(System* system) {
    std::vector<Staff*> staves;
    for (Staff* staff : SystemStaffIterator(system))
        staves.push_back(staff);
    return staves;
}
