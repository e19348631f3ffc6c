#pragma once

#include <cstddef>
#include <string>

// The user's three personal lists of instrument names, 128 programs each, kept
// as one block of 20-byte entries (NUL-terminated, NUL-padded, 19 characters at
// most): bank b (0 to 2), program p (0 to 127) at byte 2560 x b + 20 x p. The
// block is stored in the registry as it lies in memory; the mixer reads and
// edits it. Names are Windows-1252 bytes.
constexpr int kPatchBanks = 3;
constexpr int kPatchesPerBank = 128;
constexpr int kPatchNameSize = 20;
constexpr std::size_t kPersonalPatchNamesSize = kPatchBanks * kPatchesPerBank * kPatchNameSize;

extern char PersonalPatchNames[kPatchBanks][kPatchesPerBank][kPatchNameSize];
static_assert(sizeof PersonalPatchNames == 7680);

// Every entry of every bank to its own program number, "1" to "128".
void SetPersonalPatchNamesDefaults();

// The name of a program, or an empty text for a bank or program out of range.
std::string GetPersonalPatchName(int bank, int program);
// Stores a name, cut to 19 bytes; false (and nothing stored) when out of range.
bool SetPersonalPatchName(int bank, int program, const char* name);

// Takes a stored block: its whole entries replace the block's first entries and
// the entries it lacks take their defaults. Refused (block unchanged) when it is
// longer than the block or when an entry has no NUL inside its 20 bytes.
bool LoadPersonalPatchNames(const char* bytes, std::size_t size);
