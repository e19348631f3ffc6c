/*
 * Builds the numbered lists of MIDI outputs and inputs and derives names and labels from them.
 * Port names come from the sequencer or, while gFixedNames is active, from fixed lists, and a
 * port's position there becomes its number. Lookups and labels build their list anew on each call,
 * so a number is matched against the ports reported at that moment.
 */
#include "midi/MidiDevices.h"

#include "platform/mm/SequencerOutputs.h"
#include "platform/mm/SequencerPortNames.h"

namespace {

constexpr int kLongestShownName = 18;
// 15 characters and three dots make 18, so a shortened name just fits the limit.
constexpr int kShortenedLength = 15;
const char* const kSynthName = "Synthé intégré";
const char* const kNoDeviceLabel = "? ? ?";

struct FixedNames {
    // A flag of its own lets empty fixed lists stand for a machine without ports.
    bool active = false;
    std::vector<std::string> outputs;
    std::vector<std::string> inputs;
};
FixedNames gFixedNames;

std::vector<std::string> SequencerOutputNames() {
    return gFixedNames.active ? gFixedNames.outputs : SequencerOutputs::DeviceNames();
}

std::vector<std::string> SequencerInputNames() {
    return gFixedNames.active ? gFixedNames.inputs : SequencerPortNames::Readable();
}

std::vector<MidiDevices::Device> Numbered(const std::vector<std::string>& names) {
    std::vector<MidiDevices::Device> devices;
    for (size_t i = 0; i < names.size(); ++i)
        devices.push_back({int16_t(i), names[i]});
    return devices;
}

// Matches the stored number, not the index: among the outputs, device 0 is the second entry.
std::optional<std::string> NameIn(const std::vector<MidiDevices::Device>& devices, int16_t number) {
    for (const MidiDevices::Device& device : devices)
        if (device.number == number) return device.name;
    return std::nullopt;
}

} // namespace

std::vector<MidiDevices::Device> MidiDevices::Outputs() {
    // The synthesiser goes in ahead of ports already numbered from 0, so it shifts none of them.
    std::vector<Device> devices{{kSynth, kSynthName}};
    for (Device& device : Numbered(SequencerOutputNames()))
        devices.push_back(std::move(device));
    return devices;
}

std::vector<MidiDevices::Device> MidiDevices::Inputs() {
    return Numbered(SequencerInputNames());
}

std::optional<std::string> MidiDevices::OutputName(int16_t number) {
    return NameIn(Outputs(), number);
}

std::optional<std::string> MidiDevices::InputName(int16_t number) {
    return NameIn(Inputs(), number);
}

QString MidiDevices::Shortened(const std::string& name) {
    const QString text = QString::fromStdString(name);
    // Counted after the conversion to QString, in UTF-16 units instead of UTF-8 bytes.
    if (text.size() <= kLongestShownName) return text;
    return text.left(kShortenedLength) + QStringLiteral("...");
}

QString MidiDevices::OutputLabel(int16_t number) {
    if (number == kNone) return QString::fromUtf8(kNoDeviceLabel);
    if (std::optional<std::string> name = OutputName(number)) return Shortened(*name);
    // A port that has vanished (unplugged): the output port sends its music to the synthesiser.
    return QStringLiteral("(%1 absent) %2").arg(number).arg(QString::fromUtf8(kSynthName));
}

QString MidiDevices::InputLabel(int16_t number) {
    // Tested before the lookup, which would otherwise end in "(-10 absent)".
    if (number == kNone) return QString::fromUtf8(kNoDeviceLabel);
    if (std::optional<std::string> name = InputName(number)) return Shortened(*name);
    return QStringLiteral("(%1 absent)").arg(number);
}

const char* MidiDevices::SynthName() {
    return kSynthName;
}

void MidiDevices::SetSequencerNames(std::vector<std::string> outputs, std::vector<std::string> inputs) {
    gFixedNames = {true, std::move(outputs), std::move(inputs)};
}

void MidiDevices::ResetSequencerNames() {
    gFixedNames = {};
}
