/*
 * Defines the single program-wide object holding the note symbol settings.
 */
#include "model/structure/NoteSymbolSettings.h"

NoteSymbolSettings gNoteSymbols;
