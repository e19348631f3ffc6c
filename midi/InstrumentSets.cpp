/*
 * Looks up the display name of a program in one of three sources: a constant list, a module table
 * filled on demand, or the editable copy of a personal list. InstrumentName picks the source from
 * the set number, and SelectInstrumentSetNames stores the pointers it returns in
 * CurrentPatchNames, which therefore owns no text. Module tables pass through InitPatchNames,
 * which fills the places a short list leaves open with number texts. Names of a personal set point
 * into the editable buffer, so whatever is written there shows through without a new selection.
 */
#include "midi/InstrumentSets.h"

#include <cstring>
#include <string>

// Null until InitGeneralMidiNames runs; InstrumentName reads the constant list directly and does
// not need this table.
const char* GeneralMidiNames[kProgramsPerSet] = {};
// Null entries until the first successful SelectInstrumentSetNames.
const char* CurrentPatchNames[kProgramsPerSet] = {};
// The first index is the list number less one, which equals set - kFirstPersonalSet: set 10 is
// list 1 at index 0.
char EditedPersonalNames[kPatchBanks][kPatchesPerBank][kPatchNameSize] = {};

namespace {

// 9 - 1 + 1 = 9 rows with General MIDI included, so set n uses row n - 1.
constexpr int kModuleSets = kLastModuleSet - kFirstInstrumentSet + 1;

// General MIDI in program order, abbreviated to 13 characters at most.
const char* const kGeneralMidi[kProgramsPerSet] = {
    "Acou Piano",    "Bright Grand",  "Elect Grand",   "Hony Tonk",     "E.Piano 1",     "E.Piano 2",
    "Harpsichord",   "Clavinet",      "Celesta",       "Glockenspiel",  "Music Box",     "Vibraphone",
    "Marimba",       "Xylophone",     "Tubular Bells", "Dulcimer",      "Drawbar Organ", "Perc Organ",
    "Rock Organ",    "Church Organ",  "Reed Organ",    "Accordion",     "Harmonica",     "Tango Accord",
    "Nylon Guitar",  "Steel Guitar",  "Jazz Guitar",   "Clean Guitar",  "Muted Guitar",  "Overdrive Gtr",
    "Distortion Gt", "Gtr Harmonics", "Acou Bass",     "Finger Bass",   "Pick Bass",     "Fretless Bass",
    "Slap Bass 1",   "Slap Bass 2",   "Synth Bass 1",  "Synth Bass 2",  "Violin",        "Viola",
    "Cello",         "Contrabass",    "Tremolo Str",   "Pizzicato Str", "Harp",          "Timpani",
    "Strings 1",     "Strings 2",     "Synth Str 1",   "Synth Str 2",   "Choir Aahs",    "Voice Oohs",
    "Synth Voice",   "Orch Hit",      "Trumpet",       "Trombone",      "Tuba",          "Muted Trumpet",
    "French Horn",   "Brass Section", "Synth Brass 1", "Synth Brass 2", "Soprano Sax",   "Alto Sax",
    "Tenor Sax",     "Baritone Sax",  "Oboe",          "English Horn",  "Bassoon",       "Clarinet",
    "Piccolo",       "Flute",         "Recorder",      "Pan Flute",     "Blown Bottle",  "Shakuhachi",
    "Whistle",       "Ocarina",       "Square Lead",   "Saw Lead",      "Calliope Lead", "Chiff Lead",
    "Charang Lead",  "Voice Lead",    "Fifths Lead",   "Bass+Lead",     "New Age Pad",   "Warm Pad",
    "Polysynth Pad", "Choir Pad",     "Bowed Pad",     "Metallic Pad",  "Halo Pad",      "Sweep Pad",
    "Rain",          "Soundtrack",    "Crystal",       "Atmosphere",    "Brightness",    "Goblins",
    "Echoes",        "Sci-Fi",        "Sitar",         "Banjo",         "Shamisen",      "Koto",
    "Kalimba",       "Bag Pipe",      "Fiddle",        "Shanai",        "Tinkle Bell",   "Agogo",
    "Steel Drums",   "Woodblock",     "Taiko Drum",    "Melodic Tom",   "Synth Drum",    "Reverse Cymbl",
    "Gtr Fret Nois", "Breath Noise",  "Seashore",      "Bird Tweet",    "Telephone",     "Helicopter",
    "Applause",      "Gun Shot",
};

// The module sets 2 to 9: the first programs of each module's own list; the
// programs after them are named by their numbers until their names are
// entered (the Kawai K1's program 20 is one of those by the module's list).
const char* const kProteus1[] = {"Stereo Piano", "Hall Strings", "InChoirIrie", "BigCityBrass"};
const char* const kProteus2[] = {"Solo Cello", "Solo Viola", "Solo Violin", "Quartet"};
const char* const kRolandMT32[] = {"Acou Piano", "Acou Piano 2", "Acou Piano 3", "Elec Piano"};
const char* const kRolandU220[] = {"A.Piano 2", "A.Piano 4'", "A.Piano 10", "E.Piano 1"};
const char* const kRolandD110[] = {"AcouPiano1", "AcouPiano2'", "AcouPiano3", "Honky-Tonk"};
const char* const kKawaiK1[] = {"Ahh", "Bright Grand", "String Pad", "Al's Rhodes"};
const char* const kKurzweilK1000[] = {"Grand Piano", "Stereo Piano", "StudioPiano2", "SerExtdPno"};
const char* const kKorgM1[] = {"Universe", "Piano 16'", "Brass 1", "Ooh/Aah"};

// `names` holds only `named` entries, starting with program 1; an index at or past `named` must
// not be read. The entry and the label are separate texts because they can differ, as "Roland
// D110" and "Roland D-110" do.
struct ModuleList {
    const char* const* names;
    int named;
    const char* listEntry;
    const char* label;
};

// The array is taken by reference so that its length comes from its type: a name added to a list
// raises its `named` without another edit, and a bare pointer does not compile.
template <int N> constexpr int CountOfInInstrumentSets(const char* const (&)[N]) {
    return N;
}

// Rows must stay in the order of the set numbers, since they are reached by set -
// kFirstInstrumentSet: set 4 is row 3, the MT-32.
const ModuleList kModules[kModuleSets] = {
    {kGeneralMidi, kProgramsPerSet, "General MIDI", "General MIDI"},
    {kProteus1, CountOfInInstrumentSets(kProteus1), "Proteus 1", "Proteus 1"},
    {kProteus2, CountOfInInstrumentSets(kProteus2), "Proteus 2", "Proteus 2"},
    {kRolandMT32, CountOfInInstrumentSets(kRolandMT32), "Roland MT-32", "Roland MT-32"},
    {kRolandU220, CountOfInInstrumentSets(kRolandU220), "Roland U-220", "Roland U-220"},
    {kRolandD110, CountOfInInstrumentSets(kRolandD110), "Roland D110", "Roland D-110"},
    {kKawaiK1, CountOfInInstrumentSets(kKawaiK1), "Kawai K1", "Kawai K1"},
    {kKurzweilK1000, CountOfInInstrumentSets(kKurzweilK1000), "Kurzweill K1000", "Kurzweill K1000"},
    {kKorgM1, CountOfInInstrumentSets(kKorgM1), "Korg M1", "Korg M1"},
};
const char* const kPersonalEntries[kLastInstrumentSet - kFirstPersonalSet + 1] = {"Personal 1", "Personal 2",
                                                                                  "Personal 3"};

// The decimal texts "1" to "128", which name the programs a list leaves unnamed.
const char* ProgramNumberText(int program) {
    // Static, because the pointers handed out are stored in gModuleNames and must outlive the
    // call. A text is written once and not changed afterwards, so its pointer stays valid.
    static std::string texts[kProgramsPerSet];
    // There is no range check here: the program must be 1 to 128, which InitPatchNames ensures by
    // passing p + 1.
    std::string& text = texts[program - 1];
    if (text.empty()) text = std::to_string(program);
    return text.c_str();
}

// The tables of the module sets 2 to 9, filled by InitPatchNames.
const char* gModuleNames[kModuleSets][kProgramsPerSet] = {};

bool IsModuleSet(int set) {
    // True for General MIDI as well; a caller that treats set 1 differently has to test for it
    // separately.
    return set >= kFirstInstrumentSet && set <= kLastModuleSet;
}

bool IsPersonalSet(int set) {
    return set >= kFirstPersonalSet && set <= kLastInstrumentSet;
}

bool IsProgram(int program) {
    return program >= 1 && program <= kProgramsPerSet;
}

} // namespace

void InitGeneralMidiNames() {
    for (int p = 0; p < kProgramsPerSet; ++p)
        GeneralMidiNames[p] = kGeneralMidi[p];
}

void InitPatchNames(int set) {
    // General MIDI is served from its constant list, so its row of gModuleNames stays unfilled.
    if (!IsModuleSet(set) || set == kGeneralMidiSet) return;
    const ModuleList& module = kModules[set - kFirstInstrumentSet];
    // For set 4, with four names listed, p = 0 to 3 take those names and p = 4 takes the text "5".
    for (int p = 0; p < kProgramsPerSet; ++p)
        gModuleNames[set - kFirstInstrumentSet][p] =
            p < module.named ? module.names[p] : ProgramNumberText(p + 1);
}

const char* InstrumentSetListEntry(int set) {
    if (IsModuleSet(set)) return kModules[set - kFirstInstrumentSet].listEntry;
    // Set 11 gives index 1, "Personal 2".
    if (IsPersonalSet(set)) return kPersonalEntries[set - kFirstPersonalSet];
    return nullptr;
}

const char* InstrumentSetLabel(int set) {
    if (IsModuleSet(set)) return kModules[set - kFirstInstrumentSet].label;
    // Personal sets have one text for both uses; a set outside the range comes back as null from
    // here.
    return InstrumentSetListEntry(set);
}

const char* InstrumentName(int set, int program) {
    // Tested first because each table below is indexed with program - 1.
    if (!IsProgram(program)) return nullptr;
    if (set == kGeneralMidiSet) return kGeneralMidi[program - 1];
    if (IsModuleSet(set)) {
        // Filling the row here frees callers from running InitPatchNames beforehand; a repeated
        // fill stores the same pointers.
        InitPatchNames(set);
        return gModuleNames[set - kFirstInstrumentSet][program - 1];
    }
    if (IsPersonalSet(set)) return EditedPersonalNames[set - kFirstPersonalSet][program - 1];
    return nullptr;
}

bool SelectInstrumentSetNames(int set) {
    // Rejected before the loop, so a bad set cannot leave the shown names partly replaced by
    // nulls.
    if (!IsModuleSet(set) && !IsPersonalSet(set)) return false;
    for (int p = 1; p <= kProgramsPerSet; ++p)
        CurrentPatchNames[p - 1] = InstrumentName(set, p);
    return true;
}

void ForgetShownPersonalNames() {
    SelectInstrumentSetNames(kGeneralMidiSet);
}

void LoadPersonalNames(int list) {
    if (list < 1 || list > kPatchBanks) return;
    // Copies a whole list in one block. Loading and storing each take the size from their
    // destination, so both arrays must keep the same row layout.
    std::memcpy(EditedPersonalNames[list - 1], PersonalPatchNames[list - 1], sizeof EditedPersonalNames[0]);
    // A name without its terminator (a damaged stored block) ends at its last byte.
    for (auto& name : EditedPersonalNames[list - 1])
        name[kPatchNameSize - 1] = '\0';
}

void StorePersonalNames(int list) {
    if (list < 1 || list > kPatchBanks) return;
    std::memcpy(PersonalPatchNames[list - 1], EditedPersonalNames[list - 1], sizeof PersonalPatchNames[0]);
}
