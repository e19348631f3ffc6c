#pragma once

#include <cstdint>

// The settings that belong to the user rather than to a document: the values of
// the preferences dialog, the palette positions, the user toolbar's buttons, the
// recording and metronome set-up and the show/hide options of hidden symbols.
// They are one contiguous block of 79 signed 16-bit values, stored in the
// registry exactly as it lies in memory (158 bytes, little-endian). Code reads
// and writes a field only through its accessor pair; a setter stores the low 16
// bits of its argument and does nothing else.

constexpr int kProgramSettingCount = 79;
constexpr int kProgramSettingsSize = kProgramSettingCount * 2;

extern int16_t gProgramSettings[kProgramSettingCount];
static_assert(sizeof gProgramSettings == kProgramSettingsSize);

// The value a field takes on the first start, when the registry holds no block.
int16_t ProgramSettingDefault(int field);
void SetProgramSettingsDefaults();

// Named fields with a getter and a setter: X(Name, field index). Each also
// names its index (kPrefFieldName), for ProgramSettingDefault.
#define ZUNA_PROGRAM_SETTINGS(X)                                                                             \
    X(ShowMargins, 0)                                                                                        \
    X(AutoBackup, 1)                                                                                         \
    X(DefaultZoom, 2)                                                                                        \
    X(SystemsPerPage, 3)                                                                                     \
    X(MeasuresPerSystem, 4)                                                                                  \
    X(BarNumbersOn, 5)                                                                                       \
    X(StaffLineThickness, 6)                                                                                 \
    X(StaffSize, 7)                                                                                          \
    X(StaffDistance, 8)                                                                                      \
    X(DoubleStaffSpacing, 9)                                                                                 \
    X(ShowInstrumentNames, 10)                                                                               \
    X(DoubleBarlineSpacing, 11)                                                                              \
    X(MarginsToAllPages, 12)                                                                                 \
    X(BracketThickness, 13)                                                                                  \
    X(BracketSpacing, 14)                                                                                    \
    X(BraceSpacing, 15)                                                                                      \
    X(ClefPaletteX, 16)                                                                                      \
    X(ClefPaletteY, 17)                                                                                      \
    X(ArticulationPaletteX, 18)                                                                              \
    X(ArticulationPaletteY, 19)                                                                              \
    X(NotePaletteX, 20)                                                                                      \
    X(NotePaletteY, 21)                                                                                      \
    X(GeneralPaletteX, 22)                                                                                   \
    X(GeneralPaletteY, 23)                                                                                   \
    X(DynamicsPaletteX, 24)                                                                                  \
    X(DynamicsPaletteY, 25)                                                                                  \
    X(TextPaletteX, 26)                                                                                      \
    X(TextPaletteY, 27)                                                                                      \
    X(CounterPaletteX, 28)                                                                                   \
    X(CounterPaletteY, 29)                                                                                   \
    X(Symbols1PaletteX, 30)                                                                                  \
    X(Symbols1PaletteY, 31)                                                                                  \
    X(Symbols2PaletteX, 32)                                                                                  \
    X(Symbols2PaletteY, 33)                                                                                  \
    X(Symbols3PaletteX, 34)                                                                                  \
    X(Symbols3PaletteY, 35)                                                                                  \
    X(StemLength, 36)                                                                                        \
    X(FollowPlayback, 45)                                                                                    \
    X(AudioPaletteX, 47)                                                                                     \
    X(AudioPaletteY, 48)                                                                                     \
    X(MetronomePort, 49)                                                                                     \
    X(RecordQuantize, 50)                                                                                    \
    X(TupletSizes, 51)                                                                                       \
    X(TupletMinDivision, 52)                                                                                 \
    X(MetronomeOn, 53)                                                                                       \
    X(RecordTuplets, 54)                                                                                     \
    X(MetronomeChannel, 55)                                                                                  \
    X(BeatNote, 56)                                                                                          \
    X(BeatVelocity, 57)                                                                                      \
    X(BeatDuration, 58)                                                                                      \
    X(BarNote, 59)                                                                                           \
    X(BarVelocity, 60)                                                                                       \
    X(BarDuration, 61)                                                                                       \
    X(CountInMeasures, 62)                                                                                   \
    X(MidiInDevice, 63)                                                                                      \
    X(MidiInChannel, 64)                                                                                     \
    X(MixerX, 65)                                                                                            \
    X(MixerY, 66)                                                                                            \
    X(StepRecording, 67)                                                                                     \
    X(GreyRests, 68)                                                                                         \
    X(NoPrintRests, 69)                                                                                      \
    X(SlantedBeams, 70)                                                                                      \
    X(GreyStems, 71)                                                                                         \
    X(NoPrintStems, 72)                                                                                      \
    X(GreyNotes, 73)                                                                                         \
    X(NoPrintNotes, 74)                                                                                      \
    X(GreyTuplets, 75)                                                                                       \
    X(NoPrintTuplets, 76)

// Named fields that only a getter reaches: nothing stores them.
#define ZUNA_PROGRAM_SETTINGS_READ_ONLY(X)                                                                   \
    X(GraphicsPaletteX, 77)                                                                                  \
    X(GraphicsPaletteY, 78)

#define ZUNA_PROGRAM_SETTING_ACCESSORS(Name, field)                                                          \
    constexpr int kPrefField##Name = field;                                                                  \
    inline int16_t GetPref##Name() {                                                                         \
        return gProgramSettings[field];                                                                      \
    }                                                                                                        \
    inline void SetPref##Name(int32_t value) {                                                               \
        gProgramSettings[field] = static_cast<int16_t>(value);                                               \
    }
#define ZUNA_PROGRAM_SETTING_GETTER(Name, field)                                                             \
    constexpr int kPrefField##Name = field;                                                                  \
    inline int16_t GetPref##Name() {                                                                         \
        return gProgramSettings[field];                                                                      \
    }

ZUNA_PROGRAM_SETTINGS(ZUNA_PROGRAM_SETTING_ACCESSORS)
ZUNA_PROGRAM_SETTINGS_READ_ONLY(ZUNA_PROGRAM_SETTING_GETTER)

#undef ZUNA_PROGRAM_SETTING_ACCESSORS
#undef ZUNA_PROGRAM_SETTING_GETTER

// The user toolbar's action codes, buttons 1 to 8 (fields 37 to 44). The toolbar
// preference record's button accessors are built on these.
constexpr int kUserToolbarButtons = 8;
int16_t GetPrefUserToolbarCode(int button);
void SetPrefUserToolbarCode(int button, int32_t code);

// Drawing variables that ApplyPreferenceGlobals fills from the block: the gap
// inside two-staff groups (read when staves are added), the page-margin flag
// (drawn by the page passes; the "Marges" command toggles it directly) and the
// spacings and thickness of the staff-connection signs.
extern int16_t gDoubleStaffSpacing;
extern uint8_t gShowMargins;
extern int32_t gBracketSpacing;
extern int32_t gBraceSpacing;
extern int32_t gBracketThickness;

// Copies the settings above into the drawing variables; returns 1 when the
// margins are hidden (ShowMargins 0), else 0.
int ApplyPreferenceGlobals();
