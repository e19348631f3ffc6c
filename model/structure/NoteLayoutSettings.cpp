/*
 * Defines the single program-wide object holding the note layout settings.
 */
#include "model/structure/NoteLayoutSettings.h"

NoteLayoutSettings gNoteLayout;
