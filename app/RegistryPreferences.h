#pragma once

#include <cstddef>
#include <cstdint>

// The user's settings in the registry, under "SOFTWARE", "Velmarossa",
// "ZunaDemo", "Settings", "ZunaPref": the program-wide settings block
// ("Preferenze", 158 bytes), the personal instrument names ("Timbri", 7,680
// bytes), and the font substitution list ("Font", a multi-string of name pairs,
// with its byte length in the four-byte "FontSize"). They are read once at
// start-up and written back when the main frame closes.
//
// Every stored value is checked against its size, type and form before it is
// used. A value that is missing or damaged leaves its defaults in the program
// (and is written back whole at the next save); a damaged one is first kept
// beside it, under its name followed by " (endommagé)". A key that cannot be
// opened or made leaves the defaults too. Nothing here ends the process; the
// program tells the user when the load was not clean.

// 1 when the recent-file list holds a first entry; read by the file menu.
extern uint8_t gRecentFilesPresent;

// Reads the settings into the program, making the key with the defaults on the
// first start. Returns false when a stored value was damaged or a key could not
// be opened, so that defaults stand in for it.
bool LoadPreferences();
// Writes every setting back, the font list even when it is empty. Returns
// false when a key could not be made or a value not written.
bool SavePreferences();

// The font list from its stored form (bounded by size). Refused, leaving the
// list as it was, unless the whole value is well formed: pairs of non-empty
// names of at most 255 bytes, each with its NUL, then a final NUL (and only NULs
// after it).
bool ParseFontPairs(const char* multiString, std::size_t size);
// The font list's stored form into a buffer of at least its multi-string size.
bool WriteFontPairs(char* buffer, std::size_t size);
