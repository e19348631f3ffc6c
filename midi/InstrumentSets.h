#pragma once

#include "store/PersonalPatchNames.h"

// The instrument sets by which a voice slot's program is named: set 1 is
// General MIDI, sets 2 to 9 the program lists of eight sound modules, sets 10
// to 12 the user's three personal lists. A program is 1 to 128 and is named by
// entry program - 1 of its set's table. The shown names (CurrentPatchNames)
// point into the constant tables or into the instrument dialog's own copy of
// the personal lists (EditedPersonalNames), which LoadPersonalNames fills from
// the program-wide block and StorePersonalNames writes back.

constexpr int kFirstInstrumentSet = 1;
constexpr int kGeneralMidiSet = 1;
constexpr int kLastModuleSet = 9;
constexpr int kFirstPersonalSet = 10;
constexpr int kLastInstrumentSet = 12;
constexpr int kProgramsPerSet = kPatchesPerBank;

// Program byte p (0 to 127) of General MIDI is named GeneralMidiNames[p].
extern const char* GeneralMidiNames[kProgramsPerSet];
// The names the instrument cells show.
extern const char* CurrentPatchNames[kProgramsPerSet];
// The instrument dialog's copy of the three personal lists.
extern char EditedPersonalNames[kPatchBanks][kPatchesPerBank][kPatchNameSize];

// Fill the table of General MIDI, and of one of the module sets 2 to 9 (any
// other set: nothing). They may run any number of times.
void InitGeneralMidiNames();
void InitPatchNames(int set);

// The set's entry in the dialog's list and its label after a change of the
// list; null outside 1 to 12.
const char* InstrumentSetListEntry(int set);
const char* InstrumentSetLabel(int set);
// The name of a program (1 to 128) in a set, from the constant tables or the
// dialog's copy; null outside the ranges.
const char* InstrumentName(int set, int program);

// Points the shown names at the set's names; a set outside 1 to 12 changes
// nothing and gives false.
bool SelectInstrumentSetNames(int set);
// Points the shown names back at General MIDI: the personal copies they may
// point into belong to a dialog that is closing.
void ForgetShownPersonalNames();

// Copy one personal list (1 to 3) from the program-wide block into the
// dialog's copy, and back; another list number does nothing.
void LoadPersonalNames(int list);
void StorePersonalNames(int list);
