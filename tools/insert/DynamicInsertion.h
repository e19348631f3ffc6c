#pragma once

#include <cstdint>
#include <string>

class Dinamiche;
class Document;
class FontSymbol;
class GenericNote;
class GraphicPort;
class MeasureStaff;
class MeasureStaffCrd;
class SystemCrd;
class WindowSheet;

// The dynamics tool: a click with palette item 1 .. 17 places the dynamics
// mark of that kind ("Dpppp" .. "Dsfpp") in the measure staff under the
// point, among its symbols in order of x. A mark of kinds 1 to 12 governs the
// chords of its staff at and after it up to the next such mark
// (DynamicMarkVelocities): those it comes to govern sound at the velocity that
// the document's note-symbol preferences keep for the dynamic it shows. A
// mark clicked with its glyph under a note's head is set at that chord's x
// (UnderItsChord), so that it governs the note it is written under; a mark
// whose glyph meets the ink around it (its staff, the music, other marks) is
// moved away from the staff until it stands clear (MarkRoom). Kinds 13 to 17
// only place the mark. Runs inside the dispatcher's edit step.

// The click entry: x from the page's left margin, y from the system's top.
void InsertDynamic(const SystemCrd& crd, GraphicPort* port, int32_t x, int32_t y, int16_t kind,
                   WindowSheet* sheet);
// The glyph name of the kind; empty outside 1 .. 17.
std::string DynamicGlyphName(int16_t kind);
// Makes the mark with the glyph (whose reference it takes) at the point,
// files it in the sheet and sets the velocities; a coordinate without
// system, measure or staff is a consistency failure.
Dinamiche* PlaceDynamic(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y, int16_t kind,
                        FontSymbol* glyph, WindowSheet* sheet);
// Where a mark with the glyph, at x of the measure staff (thousandths of its
// usable width), stands: a glyph that begins over the head of a chord of the
// staff, right of the chord's x, is written under that note, and the mark is
// set at the chord's x, so that it governs the chord (DynamicMarkVelocities)
// and keeps its place beside it when the measure is laid out anew. A glyph
// whose middle stands nearer the head of the chord after it (a wide one
// centred under that note) is that chord's, and stays at x; so does any
// other.
int32_t UnderItsChord(GraphicPort* port, MeasureStaff* measureStaff, FontSymbol* glyph, int32_t x);
// The velocity of the kind, -1 for a kind without one. The document must
// exist ("doc") and have note-symbol preferences ("pref").
int16_t DynamicVelocity(Document* document, int16_t kind);

// A dynamics mark dragged sideways is set under its chord (UnderItsChord).
// Runs inside the drag's edit step, before ReapplyMovedDynamic.
void SetUnderItsChord(GraphicPort* port, Dinamiche* mark);

// A dynamics mark moved from (x, y) of the measure staff `from` (thousandths
// of its usable width and of its line space) to where it stands now: the
// chords whose governing mark the move changed (DynamicMarkVelocities: a mark
// moved into or out of the room between a piano's staves changes the other
// staff's) take the velocity now in force there; every other chord keeps its
// own. Nothing happens for a mark that did not move, outside a measure staff,
// or that sets no velocity. Runs inside the drag's edit step.
void ReapplyMovedDynamic(Document* document, Dinamiche* mark, MeasureStaff* from, int32_t fromX,
                         int32_t fromY);

// Gives every note the velocity of the dynamics mark that governs it
// (DynamicMarkVelocities: the last mark of its staff with a velocity at or
// before its chord), for a document whose sound events were just made from
// its notation. Notes before the first such mark of their staff keep theirs.
// Runs inside the caller's edit step.
void ApplyEveryDynamicVelocity(Document* document);

// Gives a note just entered the velocity of the dynamics mark that governs
// it, by the same rule. A note before the first such mark, or without a
// NoteOn, keeps its own.
void ApplyGoverningDynamicVelocity(Document* document, GenericNote* note);

// Fills the dynamics tool's click slot when it is empty.
void InstallDynamicEntry();
