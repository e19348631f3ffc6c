#pragma once

#include "model/structure/RelationCursors.h"

class MultiStaff;
class Staff;
class System;

// Every staff of a system from top to bottom: the staff of each simple entry
// and the sub-staves of each custom entry, in order. A stack object over two
// cursors: the system's entries and the sub-staves of the current entry when
// it is custom. `current` is always the entry whose staves are still to come;
// a custom group without sub-staves ends the walk.
class SystemStaffIterator {
public:
    SystemStaffIterator() = default;
    explicit SystemStaffIterator(System* system) { SetParent(system); }

    // Starts before the system's first staff.
    void SetParent(System* system);
    // Places the walk on an entry: Next yields its first staff, Previous its last.
    void SetChild(MultiStaff* entry);
    // Places the walk on the entry that holds the staff (for a sub-staff, its group's first sub-staff comes
    // next).
    void SetStaff(Staff* staff);

    Staff* Next(int = 0);
    Staff* Previous(int = 0);

private:
    // Makes `entry` current and, when it is a custom group, starts its sub-staves.
    void Enter(MultiStaff* entry);
    Staff* Step(bool forward);

    SystemMultiStaffIterator _entries;
    StaffCustomStaffBotIterator _subStaves;
    MultiStaff* _current = nullptr;
};
