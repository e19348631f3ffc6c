/*
 * Plays short MIDI messages through FluidSynth, either live or into a WAV file. Both ways of
 * making a synthesiser go through the same steps: settings, synth, SoundFont, and last the audio
 * driver or the file renderer, which is made only if the font loaded. A step that fails leaves its
 * pointer null or the font id at -1, and the object is still returned, so callers learn the
 * outcome from Ready and Audible. Send and Silence work alike on both kinds.
 */
#include "platform/mm/SynthOutput.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <QFileInfo>

namespace {

constexpr int kLiveSampleRate = 44100;
// Louder than FluidSynth's default, with room left for full chords.
constexpr double kSynthGain = 0.5;
constexpr int kSynthChannels = 16;
constexpr int kControlSustain = 64;
constexpr uint8_t kKindMask = 0xF0;
constexpr uint8_t kChannelMask = 0x0F;
constexpr uint8_t kNoteOffKind = 0x80;
constexpr uint8_t kNoteOnKind = 0x90;
constexpr uint8_t kKeyPressureKind = 0xA0;
constexpr uint8_t kControlKind = 0xB0;
constexpr uint8_t kProgramKind = 0xC0;
constexpr uint8_t kChannelPressureKind = 0xD0;
constexpr uint8_t kPitchBendKind = 0xE0;
constexpr int kDataBits = 7;

// The audio back ends tried in turn, the first that opens sounds.
const char* const kAudioDrivers[] = {"pipewire", "pulseaudio", "alsa"};

const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

// FluidSynth's own reports go nowhere: the program says once, in its own
// words, that no sound output is available.
void QuietFluidLog(int, const char*, void*) {}
void QuietAlsaLibrary(const char*, int, const char*, int, const char*, ...) {}

void SilenceFluidLog() {
    // The static initialiser runs once even when several threads arrive together, and later calls
    // cost no more than a check.
    static const bool silenced = [] {
        for (int level : {FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, &QuietFluidLog, nullptr);
        // The ALSA audio driver's attempts on a machine without a sound card too.
        snd_lib_error_set_handler(&QuietAlsaLibrary);
        return true;
    }();
    (void)silenced;
}

} // namespace

std::string SynthOutput::SoundFontPath() {
    // The order of the table is the order of preference: the first readable file wins.
    for (const char* path : kSoundFonts)
        if (QFileInfo(QString::fromUtf8(path)).isReadable()) return path;
    return {};
}

// Prepares the settings alone; the callers create the synth afterwards, because FluidSynth takes
// values such as the sample rate from the settings when the synth is created.
bool SynthOutput::MakeSynth(int sampleRate) {
    SilenceFluidLog();
    _settings = new_fluid_settings();
    if (!_settings) return false;
    fluid_settings_setnum(_settings, "synth.sample-rate", double(sampleRate));
    fluid_settings_setint(_settings, "synth.threadsafe-api", 1);
    fluid_settings_setint(_settings, "synth.reverb.active", 0);
    fluid_settings_setint(_settings, "synth.chorus.active", 0);
    fluid_settings_setnum(_settings, "synth.gain", kSynthGain);
    return true;
}

SynthOutput& SynthOutput::Shared() {
    // Made once, on the first call. The pointer is set even when setup fails, so the reference
    // returned is valid and Send on it does nothing.
    static const std::unique_ptr<SynthOutput> shared = [] {
        std::unique_ptr<SynthOutput> output(new SynthOutput);
        if (output->MakeSynth(kLiveSampleRate)) {
            output->_synth = new_fluid_synth(output->_settings);
            const std::string font = SoundFontPath();
            // The final 1 resets the channels' presets, so that they take their instruments from
            // the font just loaded.
            if (output->_synth && !font.empty())
                output->_soundFont = fluid_synth_sfload(output->_synth, font.c_str(), 1);
            if (output->Ready()) output->OpenAudioDriver();
        }
        return output;
    }();
    return *shared;
}

// If no back end opens, _driver stays null: the synth is still Ready and accepts messages, but it
// is not Audible.
void SynthOutput::OpenAudioDriver() {
    for (const char* name : kAudioDrivers) {
        fluid_settings_setstr(_settings, "audio.driver", name);
        _driver = new_fluid_audio_driver(_settings, _synth);
        if (_driver) return;
    }
}

// The file's name, type and block size must be set before the renderer is created, as it reads
// them then. At 44100 Hz, blocks of 441 frames advance the music by 10 ms each.
std::unique_ptr<SynthOutput> SynthOutput::ToFile(const std::string& path, int sampleRate,
                                                 int framesPerBlock) {
    std::unique_ptr<SynthOutput> output(new SynthOutput);
    if (!output->MakeSynth(sampleRate)) return output;
    fluid_settings_setstr(output->_settings, "audio.file.name", path.c_str());
    fluid_settings_setstr(output->_settings, "audio.file.type", "wav");
    fluid_settings_setint(output->_settings, "audio.period-size", framesPerBlock);
    output->_synth = new_fluid_synth(output->_settings);
    const std::string font = SoundFontPath();
    if (output->_synth && !font.empty())
        output->_soundFont = fluid_synth_sfload(output->_synth, font.c_str(), 1);
    if (output->Ready()) output->_renderer = new_fluid_file_renderer(output->_synth);
    return output;
}

// Users go before what they use: the driver and the renderer draw sound from the synth, and the
// synth refers to the settings. Deleting the driver first also ends its audio thread before the
// synth disappears.
SynthOutput::~SynthOutput() {
    if (_driver) delete_fluid_audio_driver(_driver);
    if (_renderer) delete_fluid_file_renderer(_renderer);
    if (_synth) delete_fluid_synth(_synth);
    if (_settings) delete_fluid_settings(_settings);
}

void SynthOutput::Send(uint8_t status, uint8_t data1, uint8_t data2) {
    if (!Ready()) return;
    const int channel = status & kChannelMask;
    switch (status & kKindMask) {
    case kNoteOffKind:
        fluid_synth_noteoff(_synth, channel, data1);
        break;
    case kNoteOnKind:
        // By MIDI convention a note-on of velocity 0 is a note-off.
        if (data2 == 0)
            fluid_synth_noteoff(_synth, channel, data1);
        else
            fluid_synth_noteon(_synth, channel, data1, data2);
        break;
    case kKeyPressureKind:
        fluid_synth_key_pressure(_synth, channel, data1, data2);
        break;
    case kControlKind:
        fluid_synth_cc(_synth, channel, data1, data2);
        break;
    case kProgramKind:
        fluid_synth_program_change(_synth, channel, data1);
        break;
    case kChannelPressureKind:
        fluid_synth_channel_pressure(_synth, channel, data1);
        break;
    case kPitchBendKind:
        // The two 7-bit halves form a value from 0 to 16383, low half first: data1 0 and data2 64
        // give 8192, the centre, which is no bend.
        fluid_synth_pitch_bend(_synth, channel, data1 | (data2 << kDataBits));
        break;
    // System messages (0xF0 and above) and stray data bytes below 0x80 end here and are ignored.
    default:
        break;
    }
}

void SynthOutput::Silence() {
    if (!_synth) return;
    for (int channel = 0; channel < kSynthChannels; ++channel) {
        // The pedal goes up before the notes off, since a held pedal would keep the released notes
        // sounding.
        fluid_synth_cc(_synth, channel, kControlSustain, 0);
        fluid_synth_all_notes_off(_synth, channel);
    }
}

// A live synthesiser has no renderer, so this returns false for it.
bool SynthOutput::RenderBlock() {
    return _renderer && fluid_file_renderer_process_block(_renderer) == FLUID_OK;
}
