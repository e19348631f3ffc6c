/*
 * Changes staff groups in place and keeps each system's geometry consistent with the change. A new
 * size or gap alters the height of an entry, so the entries below it are moved and the system
 * height is adjusted in the same pass. Group distances are stored on the groups, while tops and
 * heights belong to the entries of each system, so distances are written before the systems are
 * stacked from them. Numbering and counting only walk the staves and move nothing.
 */
#include "edit/structure/StaffGroups.h"

#include "edit/structure/LyricsFollowStaves.h"
#include "edit/structure/PageList.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "platform/AssertFailed.h"

#include <vector>

namespace {

constexpr const char* kStaffGroupsModule = "Zuna-Staff";
// Both for-all arguments are compared with this value; any other value limits the change to the
// edited group.
constexpr int16_t kForAll = 1;
constexpr int16_t kDoubleStaffCount = 2;
constexpr int16_t kStaffGroupsFiveLines = 5;

std::vector<MultiStaff*> EntriesOf(System* system) {
    return CollectChildren<SystemStaffRel>(system);
}

// Gives the entry's staves the line spacing; the staves of a double staff
// keep the gaps between them, each moving with the new height of the one
// above it.
void SetEntryLineSpace(MultiStaff* entry, int32_t size) {
    auto* custom = dynamic_cast<StaffCustom*>(entry);
    if (!custom) {
        entry->SetLineSpace(size);
        return;
    }
    const std::vector<StaffBot*> staves = CollectChildren<StaffCustomStaffBotRel>(custom);
    // The gaps are measured before the line spacing changes, because the heights they are derived
    // from change with it. With tops 0 and 100 and an upper height of 40 the gap is 60; if that
    // height becomes 20, the lower staff goes to 80.
    std::vector<int32_t> gaps(staves.size(), 0);
    for (size_t i = 1; i < staves.size(); ++i)
        gaps[i] = staves[i]->GetTop() - staves[i - 1]->GetTop() - staves[i - 1]->GetHeight();
    custom->SetLineSpace(size);
    // Runs top down, since each top is computed from the already moved staff above it.
    for (size_t i = 1; i < staves.size(); ++i)
        staves[i]->SetTop(staves[i - 1]->GetTop() + staves[i - 1]->GetHeight() + gaps[i]);
}

// The entry's staves take the size when they are the edited group's or every
// staff takes it; the entries from the first one whose size or distance
// changed down are stacked again, each its upper neighbour's group distance
// below that neighbour, and the system ends where its last entry ends. The
// entries above the first change stay where they stand.
void ApplyGroupAttributesToSystem(System* system, AllStaff* group, int32_t size, bool sizeForAll,
                                  bool distanceForAll) {
    const LyricsFollowStaves lyrics(system);
    const std::vector<MultiStaff*> entries = EntriesOf(system);
    // The entry count stands for "nothing changed yet".
    size_t firstChanged = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool own = entries[i]->GetAllStaff() == group;
        if (own || sizeForAll) SetEntryLineSpace(entries[i], size);
        // The edited group's entry counts as changed even when its values stay the same. It keeps
        // its own top; stacking starts with the entry after it.
        if ((own || sizeForAll || distanceForAll) && firstChanged == entries.size()) firstChanged = i;
    }
    // Also covers a system without entries, where back() below would have no element.
    if (firstChanged == entries.size()) return;
    for (size_t i = firstChanged + 1; i < entries.size(); ++i) {
        AllStaff* above = entries[i - 1]->GetAllStaff();
        const int32_t gap = above ? above->GetLowerDistance() : 0;
        // An upper neighbour with bottom 140 and group distance 60 puts this entry at 200. An
        // upper neighbour without a group adds no distance.
        entries[i]->SetTop(entries[i - 1]->GetBottom() + gap);
    }
    system->SetHeight(entries.back()->GetBottom());
}

} // namespace

void SetStaffGroupAttributes(Document* document, AllStaff* group, const char* name, int32_t size,
                             int32_t distance, int16_t sizeForAll, int16_t distanceForAll) {
    group->SetName(name);
    if (distanceForAll == kForAll) {
        // Groups are reached through the entries of the first system; without a system no distance
        // is written.
        if (System* first = PageSystemRel::FirstSystem(document))
            for (MultiStaff* entry : EntriesOf(first))
                if (AllStaff* each = entry->GetAllStaff()) each->SetLowerDistance(distance);
    } else {
        group->SetLowerDistance(distance);
    }
    // Has to follow the distance updates, because stacking reads the distances back from the
    // groups.
    for (System* system : DocumentSystems(document))
        ApplyGroupAttributesToSystem(system, group, size, sizeForAll == kForAll, distanceForAll == kForAll);
}

void RenumberSystemStaves(Document* document) {
    for (System* system : DocumentSystems(document))
        NumberStavesOfSystem(system);
}

void NumberStavesOfSystem(System* system) {
    int16_t number = 0;
    // A single staff followed by a double staff gets 1, then 2 and 3.
    for (Staff* staff : SystemStaffIterator(system))
        staff->SetNumber(++number);
}

void ShiftStavesBelow(System* system, MultiStaff* entry, int32_t amount) {
    bool after = false;
    for (MultiStaff* other : EntriesOf(system)) {
        // The flag is tested before it is updated, so the entry itself stays put. A negative
        // amount moves the staves down.
        if (after) other->SetTop(other->GetTop() - amount);
        after = after || other == entry;
    }
}

void ResetDoubleStaffGaps(Document* document) {
    const int32_t gap = gDoubleStaffSpacing;
    for (System* system : DocumentSystems(document)) {
        // The lower sub-staves and the staves below move: their lyrics go with them.
        const LyricsFollowStaves lyrics(system);
        for (MultiStaff* entry : EntriesOf(system)) {
            auto* custom = dynamic_cast<StaffCustom*>(entry);
            // Single staves and groups with another staff or line count keep their layout.
            if (!custom || custom->GetStaffCount() != kDoubleStaffCount ||
                custom->GetLineCount() != kStaffGroupsFiveLines)
                continue;
            std::vector<StaffBot*> subStaves;
            for (StaffBot* subStaff : Children<StaffCustomStaffBotRel>(custom))
                subStaves.push_back(subStaff);
            StaffBot* first = subStaves.size() > 0 ? subStaves[0] : nullptr;
            StaffBot* second = subStaves.size() > 1 ? subStaves[1] : nullptr;
            Check(first && second, "first && second", kStaffGroupsModule, __LINE__);
            const int32_t current = second->GetTop() - first->GetTop() - first->GetHeight();
            if (current == gap) continue;
            // Positive when the gap shrinks: from 80 to 60 gives 20, so everything below rises by
            // 20 and the system gets 20 shorter. From 50 to 60 gives -10 and the system grows by
            // 10.
            const int32_t delta = current - gap;
            second->SetTop(first->GetTop() + first->GetHeight() + gap);
            ShiftStavesBelow(system, custom, delta);
            // The system ends where its staves now end.
            system->SetHeight(system->GetHeight() - delta);
        }
    }
}

int32_t StaffCount(Document* document) {
    System* first = PageSystemRel::FirstSystem(document);
    Check(first != nullptr, "(System*)sysCrd", kStaffGroupsModule, __LINE__);
    // Counts entries, not staves, so a double staff counts once.
    return static_cast<int32_t>(EntriesOf(first).size());
}
