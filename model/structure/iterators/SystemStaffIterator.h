#pragma once

#include "model/structure/iterators/RelationCursors.h"
#include "store/CursorWalk.h"

#include <vector>

class MultiStaff;
class Staff;
class System;

// Every staff of a system from top to bottom: the system lists its staff
// entries; a simple entry (SimpleStaff) is one staff, a custom entry
// (StaffCustom) a group of sub-staves (StaffBot) stacked one below the other,
// into which the walk descends. A stack object without virtual operations.
//
// The walk keeps the entry whose staves come next: a simple entry is yielded
// and left at once, a custom entry is left when its sub-staves are exhausted.
// An entry or a system without staves is passed over. Turning round (Next
// after Previous or the reverse) is not defined beyond the steps themselves:
// callers that need the first and the last staff of an entry place the walk
// with SetChild before each single step.
class SystemStaffIterator {
public:
    SystemStaffIterator() = default;
    explicit SystemStaffIterator(System* system);
    SystemStaffIterator(const SystemStaffIterator&) = delete;
    SystemStaffIterator& operator=(const SystemStaffIterator&) = delete;
    ~SystemStaffIterator() = default;

    // Starts before the system's first staff.
    void SetParent(System* system);
    // Places the walk on an entry of a system: Next yields its first staff
    // (its top sub-staff when custom), Previous its last (its bottom sub-staff).
    void SetChild(MultiStaff* entry);
    // Places the walk on the entry that holds the staff, as SetChild with it:
    // for a sub-staff the walk restarts at its group's top sub-staff.
    void SetStaff(Staff* staff);

    // The next or previous staff, null at the end.
    Staff* Next();
    Staff* Previous();

    // A range-for walks forwards with Next from where the walk stands.
    CursorWalk<SystemStaffIterator> begin() { return CursorWalk<SystemStaffIterator>(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    // Makes entry the current one, entering its sub-staves when it is custom.
    void Enter(MultiStaff* entry);
    Staff* Step(bool forward);

    SystemMultiStaffIterator _entries;
    StaffCustomStaffBotIterator _subStaves;
    MultiStaff* _current = nullptr;
};

// Every staff of the system from top to bottom, sub-staves included.
std::vector<Staff*> SystemStaves(System* system);
