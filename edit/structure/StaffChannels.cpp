/*
 * Picks MIDI channels for new instruments by counting, channel by channel, how many of the
 * document's staves use it. GiveNewInstrumentsTheirChannels keeps a list of staves still waiting
 * for a channel, which NewInstrumentChannel leaves out of the count, and shortens it as channels
 * are given.
 */
#include "edit/structure/StaffChannels.h"

#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/staves/DocStaff.h"

#include <algorithm>
#include <array>

namespace StaffChannels {

int16_t NewInstrumentChannel(Document* document, const std::vector<DocStaff*>& newStaves) {
    // How many of the other staves use each channel in some voice slot.
    std::array<int, kLastChannel + 1> users{};
    for (DocStaff* other : Children<DocumentDocStaffRel>(document)) {
        if (std::find(newStaves.begin(), newStaves.end(), other) != newStaves.end()) continue;
        // Counts a staff once per channel, even when several of its voice slots use it.
        std::array<bool, kLastChannel + 1> uses{};
        for (int slot = 1; slot <= DocStaff::kSlotCount; ++slot) {
            const int16_t channel = other->GetChannel(slot);
            if (channel >= kFirstChannel && channel <= kLastChannel) uses[size_t(channel)] = true;
        }
        for (int16_t channel = kFirstChannel; channel <= kLastChannel; ++channel)
            users[size_t(channel)] += uses[size_t(channel)] ? 1 : 0;
    }
    int16_t chosen = kFirstChannel;
    // The strict comparison keeps the lowest channel on a tie. With 1 to 9 used once each and 11
    // free, 10 is passed over and 11 is chosen.
    for (int16_t channel = kFirstChannel; channel <= kLastChannel; ++channel)
        if (channel != kPercussionChannel && users[size_t(channel)] < users[size_t(chosen)]) chosen = channel;
    return chosen;
}

void GiveNewInstrumentsTheirChannels(Document* document,
                                     const std::vector<std::vector<DocStaff*>>& instruments) {
    std::vector<DocStaff*> waiting;
    for (const std::vector<DocStaff*>& instrument : instruments)
        waiting.insert(waiting.end(), instrument.begin(), instrument.end());
    for (const std::vector<DocStaff*>& instrument : instruments) {
        const int16_t channel = NewInstrumentChannel(document, waiting);
        for (DocStaff* staff : instrument) {
            for (int slot = 1; slot <= DocStaff::kSlotCount; ++slot)
                staff->SetChannel(channel, slot);
            // From here on the staff counts as a user of its channel, so the next instrument
            // avoids it.
            waiting.erase(std::find(waiting.begin(), waiting.end(), staff));
        }
    }
}

} // namespace StaffChannels
