#pragma once

#include "store/Unaligned.h"

#include <string_view>

class Stringa;

// The remembered text of a preference record (TextPref, LirichePref): a
// Stringa object of the record's pool that the record owns.

// A new text object holding a pool copy of the text (not null: "s").
Stringa* NewPreferenceText(const char* text);
// Touches the record, frees the held text object (when there is one) and
// stores a new one with a copy of the text.
void ReplacePreferenceText(const void* record, PackedField<Stringa*> field, const char* text);
// Frees the held text object and clears the field, before the record goes.
void DeletePreferenceText(const void* record, PackedField<Stringa*> field);
// The held text, read within its pool block; empty when there is none.
std::string_view PreferenceTextOf(const Stringa* field);
