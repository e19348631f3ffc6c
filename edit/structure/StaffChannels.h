#pragma once

#include <cstdint>
#include <vector>

class DocStaff;
class Document;

// The MIDI channel of a new instrument. A program change reaches every staff
// on its channel, and an exported file keeps one program for each channel:
// two instruments on one channel sound alike. So each instrument a score
// gains (a staff, or the staves of a group such as a piano's two hands, which
// the mixer sets as one) takes a channel of its own: the lowest channel that
// no voice slot of the score's other staves uses, leaving out channel 10,
// which General MIDI keeps for percussion and the metronome clicks on. With
// every other channel taken, the one the fewest staves use (the lowest of
// them) is shared.
namespace StaffChannels {
constexpr int16_t kFirstChannel = 1;
constexpr int16_t kLastChannel = 16;
constexpr int16_t kPercussionChannel = 10;

// The channel for a new instrument among the document's staves, the staves
// of `newStaves` (the instrument's own and those still to get a channel)
// counting as none of them.
int16_t NewInstrumentChannel(Document* document, const std::vector<DocStaff*>& newStaves);
// Puts every voice slot of each instrument's staves on its channel, the
// instruments in order; their staves are linked to the document already.
void GiveNewInstrumentsTheirChannels(Document* document,
                                     const std::vector<std::vector<DocStaff*>>& instruments);
} // namespace StaffChannels
