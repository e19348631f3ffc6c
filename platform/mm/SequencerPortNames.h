#pragma once

#include <string>
#include <vector>

typedef struct _snd_seq snd_seq_t;

// The names of the ALSA sequencer's ports that other programs may read from
// (keyboards, interfaces): the MIDI input devices, in a stable order by client
// and port number, each named "client: port". A machine without a sequencer
// has none.
class SequencerPortNames {
public:
    struct Port {
        int client;
        int port;
        std::string name;
    };

    static std::vector<std::string> Readable();
    // The same ports with their addresses, as the open sequencer sees them
    // (its own client left out).
    static std::vector<Port> ReadablePorts(snd_seq_t* seq);
};
