/*
 * Links staff entries to their system and places the staves down its height. Both layout methods
 * walk the single staves through SystemStaffIterator, from top to bottom, and finish by setting
 * the system's height from the last staff they placed. They depend on the entries being linked in
 * that order.
 */
#include "model/structure/relations/SystemStaffRel.h"

#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

void SystemStaffRel::Link(System* system, MultiStaff* staff) {
    Check(system && staff, "s && ms", "SystemStaffRel", 6);
    AggregationRel::Link(system, staff);
}
void SystemStaffRel::Unlink(MultiStaff* staff) {
    Check(staff != nullptr, "ms", "SystemStaffRel", 10);
    AggregationRel::Unlink(staff);
}
System* SystemStaffRel::GetSystem(MultiStaff* staff) {
    Check(staff != nullptr, "ms", "SystemStaffRel", 14);
    return Parent(staff);
}

namespace {
constexpr const char* kSystemStaffRelFile = "SystemStaffRel";
// The room of one staff in a system's layout: a five-line staff's height.
constexpr int32_t kStaffUnit = 400;
} // namespace

int32_t SystemStaffRel::NominalHeight(System* system) {
    Check(system != nullptr, "s", kSystemStaffRelFile, 33);
    int32_t height = 0;
    for ([[maybe_unused]] Staff* staff : SystemStaffIterator(system))
        height += kStaffUnit;
    return height;
}

void SystemStaffRel::SpreadStaves(System* system) {
    Check(system != nullptr, "_s", kSystemStaffRelFile, 40);
    const int32_t nominal = NominalHeight(system);
    const int32_t height = system->GetHeight();
    int32_t slot = 0;
    int32_t last = 0;
    for (Staff* staff : SystemStaffIterator(system)) {
        const int32_t lines = staff->GetHeight();
        // A staff with a height of 200 starts 100 below the slot's top.
        staff->SetTop(staff->GetLineCount() >= 5 ? slot : slot + (kStaffUnit - lines) / 2);
        // A staff of fewer lines stands in the middle of its slot: the
        // system ends where its lines end.
        last = staff->GetBottom();
        // With two staves and a system height of 1200, nominal is 800 and the slot moves down by
        // 600. Without staves nominal is 0, but then the loop never reaches this division.
        slot += height * kStaffUnit / nominal;
        // In a system lower than its nominal height the step is less than a staff: at 600 for two
        // staves it is 300, so the slot is moved on to the bottom line to prevent an overlap.
        if (slot < staff->GetBottom()) slot = staff->GetBottom();
    }
    system->SetHeight(last);
}

void SystemStaffRel::CloseGap(MultiStaff* staff, System* system) {
    // The entry is already out of the system but must still exist, as its top marks where the gap
    // begins.
    const int32_t top = staff->GetTop();
    bool below = false;
    int32_t gap = 0;
    int32_t bottom = 0;
    for (Staff* remaining : SystemStaffIterator(system)) {
        if (remaining->GetTop() > top) {
            // Fixed at the first staff below, so the spacing among the rest is kept: with a top of
            // 800, staves at 1200 and 1800 move to 800 and 1400.
            if (!below) gap = remaining->GetTop() - top;
            below = true;
            remaining->SetTop(remaining->GetTop() - gap);
        }
        bottom = remaining->GetTop() + remaining->GetHeight();
    }
    system->SetHeight(bottom);
}
