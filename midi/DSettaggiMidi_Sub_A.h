#pragma once

#include "midi/SettaggiMidiCStatic.h"
#include "platform/ui/Dialog.h"

class DSettaggiMidi;

// The page "Enregistrement" of the recording settings: the MIDI input device
// (its port label), the input channel, the quantisation of real-time
// recording and the recording mode.
class DSettaggiMidi_Sub_A : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 580;
    static constexpr int kPortLabel = 1040;
    static constexpr int kChannel = 1031;
    static constexpr int kQuantize = 1032;
    static constexpr int kRealTime = 1019;
    static constexpr int kStepByStep = 1020;

    explicit DSettaggiMidi_Sub_A(DSettaggiMidi* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    SettaggiMidiCStatic& PortLabel() { return _portLabel; }

private:
    DSettaggiMidi* _parent;
    SettaggiMidiCStatic _portLabel;
};
