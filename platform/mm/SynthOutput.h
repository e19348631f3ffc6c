#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;
struct _fluid_file_renderer_t;

// The built-in General MIDI synthesiser: FluidSynth in the process, with the
// system's default General MIDI SoundFont. The live one sounds through
// FluidSynth's own audio driver (PipeWire, PulseAudio or ALSA, the first that
// opens) and is kept for the program's life, so that stopping playback never
// reloads the SoundFont or cuts release tails. A file synthesiser sounds
// nothing by itself: each RenderBlock writes the next block of its sound into
// a WAV file, which lets a caller render music in step with a clock it drives.
// Messages may come from several threads; FluidSynth serialises them.
class SynthOutput {
public:
    // The live synthesiser, made on first use.
    static SynthOutput& Shared();
    // A synthesiser rendering into a WAV file at the sample rate, blocks of the frames.
    static std::unique_ptr<SynthOutput> ToFile(const std::string& path, int sampleRate, int framesPerBlock);
    ~SynthOutput();
    SynthOutput(const SynthOutput&) = delete;
    SynthOutput& operator=(const SynthOutput&) = delete;

    // The synthesiser exists and its SoundFont is loaded.
    bool Ready() const { return _synth && _soundFont >= 0; }
    // It sounds: live with an audio driver, or rendering into its file.
    bool Audible() const { return Ready() && (_driver || _renderer); }
    // One short channel message; its length follows from the status.
    void Send(uint8_t status, uint8_t data1, uint8_t data2);
    // Every note and every sound off and the sustain pedal up, on all 16 channels.
    void Silence();
    // File only: writes the next block; false when nothing could be written.
    bool RenderBlock();

    // The SoundFont that the synthesiser loads: the system's default General
    // MIDI one, else the first known one present; empty when none is.
    static std::string SoundFontPath();

private:
    SynthOutput() = default;
    bool MakeSynth(int sampleRate);
    void OpenAudioDriver();

    _fluid_hashtable_t* _settings = nullptr;
    _fluid_synth_t* _synth = nullptr;
    _fluid_audio_driver_t* _driver = nullptr;
    _fluid_file_renderer_t* _renderer = nullptr;
    int _soundFont = -1;
};
