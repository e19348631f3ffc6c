#pragma once

class Chords;
class GraphicPort;
class Note;
class Voice;

// A note's own note-on and note-off at the start and the end of its chord in
// the voice (grace chords before it take no time), played on the active voice
// row of its document staff, whatever the note's ties. Nothing for a voice
// that is not in a measure staff of a document staff.
void AttachUntiedNoteEvents(GraphicPort* port, Voice* voice, Chords* chord, Note* note);
