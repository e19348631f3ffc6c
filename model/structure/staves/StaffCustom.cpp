/*
 * Builds, copies, moves and removes a system entry made of several stacked sub-staves. The group
 * answers for its position from the sub-staves: top, left, spacing and line count come from the
 * first, the bottom from the last, so these getters need at least one sub-staff. Setters and line
 * drawing walk them all.
 */
#include "model/structure/staves/StaffCustom.h"

#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/staves/StaffBot.h"
#include "platform/AssertFailed.h"

namespace {
constexpr const char* kStaffCustomFile = "StaffCustom";
constexpr int32_t kStaffCustomPointers[] = {4, 8, 12, 16, 20, 24, 36};
constexpr FieldSwap kStaffCustomSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16),
                                           Word32(20), Word32(24), Word32(36), Word16(40)};

// The group's sub-staves from the top, for a range-for; walking only reads the links.
TypedCursor<RelationWalk<StaffCustomStaffBotRel>> SubStaves(const StaffCustom* group) {
    return Children<StaffCustomStaffBotRel>(const_cast<StaffCustom*>(group));
}
} // namespace

PERSISTENT_CLASS(StaffCustom, "StaffCustom", StaffCustom_creator, kStaffCustomPointers, kStaffCustomSwaps);

StaffCustom::StaffCustom(int32_t top, int32_t left, int32_t right, int32_t lineSpace, int16_t count,
                         int16_t lineCount, int32_t gap, int16_t flag)
    : _staffCount(count) {
    int32_t t = top;
    for (int16_t i = 0; i < count; ++i) {
        auto* subStaff = new StaffBot(t, left, right, lineCount, lineSpace, flag);
        AddStaff(this, subStaff);
        // The gap runs from bottom line to next top line: 5 lines at spacing 200 and gap 600 put
        // tops at 0, 1400 and 2800.
        t += gap + subStaff->GetHeight();
    }
}

// Releases the group's own links only: its sub-staves are gone before it.
StaffCustom::~StaffCustom() {
    MemoryManager::Touch(this);
    ReleaseLinks(_subStaves);
}

void StaffCustom::AddStaff(StaffCustom* group, StaffBot* subStaff) {
    Check(group && subStaff, "_sc && _sb", kStaffCustomFile, 31);
    StaffCustomStaffBotRel::Link(group, subStaff);
    Check(!group->_subStaves.IsEmpty(), "!_sc->IsEmpty()", kStaffCustomFile, 33);
}

StaffBot* StaffCustom::FirstSubStaff() const {
    Bot<3>* first = _subStaves.First();
    return first ? StaffCustomStaffBotRel::Member::ObjectOf(first) : nullptr;
}

StaffBot* StaffCustom::LastSubStaff() const {
    Bot<3>* last = _subStaves.Last();
    return last ? StaffCustomStaffBotRel::Member::ObjectOf(last) : nullptr;
}

StaffBot* StaffCustom::NextSubStaff(StaffBot* subStaff) {
    Bot<3>* link = StaffCustomStaffBotRel::Member::PartOf(subStaff);
    // The end is found by comparing with the owner's last link, before Next is followed.
    if (link->Source()->Last() == link) return nullptr;
    return StaffCustomStaffBotRel::Member::ObjectOf(link->Next());
}

StaffBot* StaffCustom::CheckedFirst() const {
    StaffBot* first = FirstSubStaff();
    Check(first != nullptr, "sb", kStaffCustomFile, 56);
    return first;
}

int16_t StaffCustom::GetLineCount() const {
    return CheckedFirst()->GetLineCount();
}

MultiStaff* StaffCustom::CloneAt(int32_t x) {
    auto* clone = new StaffCustom(_staffCount);
    // Each sub-staff keeps its own top, width, line count and flag, so uneven gaps survive the
    // copy.
    for (StaffBot* s : SubStaves(this))
        AddStaff(clone, new StaffBot(s->GetTop(), x, x + (s->GetRight() - s->GetLeft()), s->GetLineCount(),
                                     s->GetLineSpace(), s->GetFlag()));
    return clone;
}

void StaffCustom::DrawLines(GraphicPort* port) {
    for (StaffBot* s : SubStaves(this))
        s->DrawLines(port);
}

int32_t StaffCustom::GetHeight() const {
    // Two sub-staves 800 high with a gap of 600 give 1600 here, while GetBottom - GetTop gives
    // 2200.
    int32_t height = 0;
    for (StaffBot* s : SubStaves(this))
        height += s->GetHeight();
    return height;
}

// Each sub-staff leaves the group before the removal sees it, and is freed after.
void StaffCustom::RemoveStaves(WindowZuna* window, System* system) {
    // The first is fetched anew on each pass, because the one before it has been unlinked and
    // deleted; a cursor would be left standing on a freed sub-staff.
    while (StaffBot* s = FirstSubStaff()) {
        StaffCustomStaffBotRel::Unlink(s);
        RemoveStaffFromSystem(window, system, s);
        delete s;
    }
}

int32_t StaffCustom::GetLineSpace() const {
    return CheckedFirst()->GetLineSpace();
}

int32_t StaffCustom::GetTop() const {
    return CheckedFirst()->GetTop();
}

int32_t StaffCustom::GetLeft() const {
    return CheckedFirst()->GetLeft();
}

void StaffCustom::SetLineSpace(int32_t space) {
    // The tops stay put, so a wider spacing eats into the gaps: 5 lines going from 200 to 250 grow
    // from 800 to 1000.
    for (StaffBot* s : SubStaves(this))
        s->SetLineSpace(space);
}

void StaffCustom::SetTop(int32_t y) {
    // Taken before the loop, since GetTop reads the first sub-staff, which the loop moves. With
    // tops 100 and 1500, y = 300 shifts both by 200, to 300 and 1700.
    int32_t shift = y - GetTop();
    for (StaffBot* s : SubStaves(this))
        s->SetTop(s->GetTop() + shift);
}

int32_t StaffCustom::GetBottom() const {
    StaffBot* last = LastSubStaff();
    Check(last != nullptr, "sb", kStaffCustomFile, 119);
    return last->GetTop() + last->GetHeight();
}
