#pragma once

#include <cstdint>

class AllStaff;
class Document;
class MultiStaff;
class System;

// The operations that change a document's staff groups in place: their
// attributes (name, staff size, distance to the staff below), the numbering
// of every system's staves, the gap between the two staves of a double staff
// and the count of groups. They run inside the caller's edit step.

// Gives the group its new name, the size to this group's entries or, with
// the size for all at 1, to every entry, and the distance to this group or,
// with the distance for all at 1, to every group. Each system is re-stacked
// from its first changed entry down, every entry its upper neighbour's group
// distance below that neighbour, and its height becomes the bottom of its
// last entry.
void SetStaffGroupAttributes(Document* document, AllStaff* group, const char* name, int32_t size,
                             int32_t distance, int16_t sizeForAll, int16_t distanceForAll);
// Numbers the staves of every system 1, 2, 3 ... top down, sub-staves included.
void RenumberSystemStaves(Document* document);
// Numbers the staves of one system so, as a newly built system needs.
void NumberStavesOfSystem(System* system);
// Moves every staff of the entries after `entry` up by `amount`.
void ShiftStavesBelow(System* system, MultiStaff* entry, int32_t amount);
// Gives every double staff (two five-line sub-staves) the double-staff gap of
// the preferences; the staves below and the system's bottom move with it.
void ResetDoubleStaffGaps(Document* document);
// The staff groups of the document's first system ("(System*)sysCrd" without one).
int32_t StaffCount(Document* document);
