#pragma once

#include <cstdint>

class Document;

// Stores the preferences dialog's staff-connection values in the document's
// "ConnectionPref" record, in the record's own order: the gap between a
// bracket and its staves, the gap between a brace and its staves, and the
// bracket's thickness. Each value that differs is recorded for Undo (one
// that is the same is not touched); the caller holds the edit step. The double-staff gap and the show-names
// switch of the same dialog are no part of the record: the program-wide preferences keep them. False, with
// nothing changed, when the document has no such record.
bool SetConnectionPref(Document* document, int32_t bracketSpacing, int32_t braceSpacing,
                       int32_t bracketThickness);
