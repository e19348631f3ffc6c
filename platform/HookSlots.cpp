/*
 * Keeps one process-wide list of named hook slots, each with a test that tells whether it is
 * filled. Registration only appends; the queries walk the list and sort their own copy of the
 * names, so the order of registration never shows.
 */
#include "platform/HookSlots.h"

#include <algorithm>
#include <utility>

namespace {

struct SlotInHookSlots {
    std::string name;
    HookSlots::FilledTest filled;
};

// Built on first use: registrations run during static initialisation, in no
// fixed order across sources.
std::vector<SlotInHookSlots>& SlotsInHookSlots() {
    static std::vector<SlotInHookSlots> registered;
    return registered;
}

std::vector<std::string> SortedInHookSlots(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

bool HookSlots::Register(const char* name, FilledTest filled) {
    SlotsInHookSlots().push_back({name, filled});
    return true;
}

std::vector<std::string> HookSlots::Names() {
    std::vector<std::string> names;
    for (const SlotInHookSlots& slot : SlotsInHookSlots())
        names.push_back(slot.name);
    return SortedInHookSlots(std::move(names));
}

std::vector<std::string> HookSlots::Empty() {
    std::vector<std::string> names;
    // Each test runs anew on every call, so a slot filled since the last call drops out.
    for (const SlotInHookSlots& slot : SlotsInHookSlots())
        if (!slot.filled()) names.push_back(slot.name);
    return SortedInHookSlots(std::move(names));
}
