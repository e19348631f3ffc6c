#pragma once

#include "midi/SettaggiMidiCStatic.h"
#include "platform/ui/Dialog.h"

class DSettaggiMidi;

// The page "Metrónome" of the recording settings: the metronome switch, its
// output device (port label) and channel, the key, velocity and length of the
// beat click and of the measure click, and the count-in measures.
class DSettaggiMidi_Sub_B : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 581;
    static constexpr int kSwitch = 1028;
    static constexpr int kPortLabel = 1041;
    static constexpr int kChannel = 1031;
    static constexpr int kBeatNote = 1013;
    static constexpr int kMeasureNote = 1014;
    static constexpr int kBeatVelocity = 1015;
    static constexpr int kMeasureVelocity = 1016;
    static constexpr int kBeatLength = 1017;
    static constexpr int kMeasureLength = 1018;
    static constexpr int kCountIn = 1019;

    explicit DSettaggiMidi_Sub_B(DSettaggiMidi* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    SettaggiMidiCStatic& PortLabel() { return _portLabel; }

private:
    DSettaggiMidi* _parent;
    SettaggiMidiCStatic _portLabel;
};
