#pragma once

#include "midi/DSettaggiMidi_Sub_A.h"
#include "midi/DSettaggiMidi_Sub_B.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

// "Configuration de l'enregistrement": the program-wide settings of MIDI
// recording (page "Enregistrement": input device and channel, quantisation,
// real-time or step recording) and of the metronome (page "Metrónome":
// switch, output device and channel, the beat and measure clicks, the
// count-in). They start from the preference values; OK writes them all back
// (ApplyRecordingSetup), Cancel keeps none, a device chosen included. Keys and
// velocities are 0..127, lengths 0..999, the count-in 0..9 measures.
class DSettaggiMidi : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 579;
    static constexpr int kTabs = 1000;
    static constexpr int kPageHost = 1001;

    explicit DSettaggiMidi(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void ShowPage(int index);
    DSettaggiMidi_Sub_A& RecordingPage() { return _pageA; }
    DSettaggiMidi_Sub_B& MetronomePage() { return _pageB; }

    // Writes every value into the preference values.
    void ApplyRecordingSetup() const;
    // Holds the stored preference values of recording and metronome to their
    // ranges (they come from the registry, which anyone can edit).
    static void BoundPreferences();

    int16_t _inputDevice;
    int16_t _metronomePort;
    int16_t _stepRecording;
    int16_t _inputChannel;
    int16_t _quantize;
    int32_t _beatNote;
    int32_t _beatVelocity;
    int32_t _beatLength;
    int32_t _measureNote;
    int32_t _measureVelocity;
    int32_t _measureLength;
    int32_t _countIn;
    int16_t _metronomeChannel;
    bool _metronomeOn;
    bool _recordTuplets;
    int16_t _tupletSizes;
    int16_t _tupletMinDivision;

private:
    DSettaggiMidi_Sub_A _pageA;
    DSettaggiMidi_Sub_B _pageB;
};
