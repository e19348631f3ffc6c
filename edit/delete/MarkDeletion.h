#pragma once

class Arpeggio;
class Coda;
class Dinamiche;
class Document;
class MeasureStaffText;
class NoteAttribute;
class PageText;
class SimboliVari;
class VoiceSymbolAttribute;
class WindowSheet;

// The deletion of one symbol that hangs on the score without being part of
// its structure: a symbol of a measure staff, a coda of a measure, an
// attribute of a note or of a chord or rest, a text of a page. Each runs the
// same four steps in this order: erase the drawing from the window sheet
// while the symbol is still linked and can find its place; give back the
// glyph or text font it holds to the document; unlink it from whatever holds
// it; destroy it. A null sheet means that no window shows the symbol. Run
// inside an edit step: one Undo brings the symbol back with its references.

// A mark with a velocity that stood in a measure staff gives the chords it
// governed the velocity now in force there (DynamicMarkVelocities).
void DeleteDinamiche(WindowSheet* sheet, Document* document, Dinamiche* dynamics);
void DeleteArpeggio(WindowSheet* sheet, Document* document, Arpeggio* arpeggio);
void DeleteSimboliVari(WindowSheet* sheet, Document* document, SimboliVari* symbol);
// The text's anchors on its staff group go with it.
void DeleteMeasureStaffText(WindowSheet* sheet, MeasureStaffText* text);
void DeleteCoda(WindowSheet* sheet, Coda* coda);
// Any note attribute but a tie mark, which goes with its whole tie.
void DeleteNoteAttribute(WindowSheet* sheet, Document* document, NoteAttribute* attribute);
// A lyric gives back its text font, any other kind its glyph. Not for tuplet
// marks, which go with their tuplet (DeleteIrregular) or through the chord and
// rest deletions.
void DeleteVoiceSymbolAttribute(WindowSheet* sheet, Document* document, VoiceSymbolAttribute* attribute);
// The document is the one whose font the text holds; it is named even when
// the text no longer lies on a page (a text taken out by a cut).
void DeletePageText(WindowSheet* sheet, Document* document, PageText* text);
