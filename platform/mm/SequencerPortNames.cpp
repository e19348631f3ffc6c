/*
 * Walks the sequencer's clients and their ports, keeps those that can be read and subscribed to,
 * and sorts them by address. Readable opens a short-lived client for the walk and keeps the names,
 * while ReadablePorts works on a handle that the caller owns and leaves open. Both give the same
 * order, so an index into the names also picks the address.
 */
#include "platform/mm/SequencerPortNames.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <tuple>

namespace {
constexpr unsigned kReadableCaps = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;

void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}
} // namespace

std::vector<SequencerPortNames::Port> SequencerPortNames::ReadablePorts(snd_seq_t* seq) {
    const int self = snd_seq_client_id(seq);
    std::vector<Port> ports;
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // Starting from -1 makes the query return the lowest client number first; the port number is
    // reset likewise for each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            // Both read bits must be set, and ports marked as not for export are left out.
            if ((caps & kReadableCaps) != kReadableCaps || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
            ports.push_back({id, snd_seq_port_info_get_port(port),
                             std::string(snd_seq_client_info_get_name(client)) + ": " +
                                 snd_seq_port_info_get_name(port)});
        }
    }
    std::sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) {
        return std::tie(a.client, a.port) < std::tie(b.client, b.port);
    });
    return ports;
}

std::vector<std::string> SequencerPortNames::Readable() {
    snd_lib_error_set_handler(&SilentAlsaErrors);
    snd_seq_t* seq = nullptr;
    // A failed open gives an empty list, the same result as having no readable ports.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, 0) < 0) return {};
    std::vector<std::string> names;
    for (const Port& entry : ReadablePorts(seq))
        names.push_back(entry.name);
    snd_seq_close(seq);
    return names;
}
