/*
 * Holds the one gNoteSymbols, which starts from the struct's member defaults.
 */
#include "model/structure/preferences/NoteSymbolSettings.h"

NoteSymbolSettings gNoteSymbols;
