#pragma once

class Document;
class Hairpin;
class Irregular;
class Ottava;
class Pedale;
class Slur;
class Trillo;
class WindowSheet;

// The deletion of the spanning symbols that hang on the score by their
// anchors (hairpins, octave lines, pedal lines, slurs, trill lines) and of
// tuplets, in the four steps of every deletion: every anchor is erased from
// the window sheet first (the anchors draw the symbol's pieces, in however
// many systems), then the symbol's glyphs go back to the document, then each
// anchor leaves the symbol and its measure staff and is destroyed, and last
// the symbol itself. The destructors of slurs and tuplets take their handles
// out of the window. A null sheet means that no window shows the symbol.

void DeleteHairpin(WindowSheet* sheet, Hairpin* hairpin);
void DeleteOttava(WindowSheet* sheet, Document* document, Ottava* ottava);
void DeletePedale(WindowSheet* sheet, Pedale* pedale);
void DeleteSlur(WindowSheet* sheet, Slur* slur);
void DeleteTrillo(WindowSheet* sheet, Document* document, Trillo* trillo);
// The notes and rests of the tuplet stay where they are; each marked symbol's
// playback events are taken out and put back, so that its duration is timed
// without the tuplet's factor. A tuplet has at least one mark ("mrk").
void DeleteIrregular(WindowSheet* sheet, Irregular* tuplet);
