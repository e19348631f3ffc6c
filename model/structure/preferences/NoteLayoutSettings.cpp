/*
 * Holds one set of values, taken from whichever record was applied last.
 */
#include "model/structure/preferences/NoteLayoutSettings.h"

NoteLayoutSettings gNoteLayout;
