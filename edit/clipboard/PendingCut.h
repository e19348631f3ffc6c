#pragma once

class Chords;
class Document;
class GraphicPort;
class WindowSheet;
class WindowZuna;

// The deletion, for good, of what a cut took out of the score and left in
// the clipboard's lists: chords note by note, rests, dynamics, staff texts,
// page texts, hairpins and slurs, each once, with the glyphs and fonts they
// hold given back to the document. Ties, tuplets and beams that lay wholly
// inside the cut go with their last member. The lists are not emptied (the
// caller does that next: EndPendingCut); the velocities of the cut notes are
// emptied first. The objects are already erased and detached; a null sheet
// means that nothing of them is drawn any more.
void FinishPendingCut(GraphicPort* port, WindowSheet* sheet, Document* document);

// The finish for the clipboard's EndPendingCut: in the source window's
// document, with its port and no sheet (the cut erased everything).
void FinishPendingCutOfWindow(WindowZuna* source);

// Deletes a chord note by note: each note's head glyph goes back, its
// attributes go (a tie with both its marks), its events go, it leaves its
// chord and stem; with its last note the chord goes with its attributes (a
// tuplet with its last mark), leaving its voice when it still hangs in one (a
// voice so emptied goes too); an emptied stem goes with its beam, whose other
// members get their flags; an emptied chord symbol leaves its measure when a
// measure holds it, and goes. Works on a chord taken out of its voice by a
// cut and on one that still hangs in its voice (a pasted chord taken back
// out). Inside the caller's step, or with recording suspended.
void DeleteCutChord(GraphicPort* port, WindowSheet* sheet, Document* document, Chords* chord);
