#pragma once

#include <string>
#include <vector>

// The names of the ALSA sequencer's ports that other programs may read from
// (keyboards, interfaces): the MIDI input devices, in a stable order by client
// and port number, each named "client: port". A machine without a sequencer
// has none.
class SequencerPortNames {
public:
    static std::vector<std::string> Readable();
};
