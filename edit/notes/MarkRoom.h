#pragma once

#include "port/Rect.h"

#include <cstdint>
#include <vector>

class DrawPatch;
class Document;
class GraphicPort;
class Measure;
class MeasureStaff;

// Where a mark attached to a staff stands against the ink around it, by one
// rule that every door placing or moving a mark, or moving the music under
// one, follows (the palette's click, the drag, the paste, the codas command,
// the extraction of a part, and every layout of a measure's music, which the
// commands that move notes, add tuplet numbers or articulations run). The
// marks it places are the dynamics marks and the staff texts ("dolce"),
// which stand by their staff, and the codas, which stand over their system's
// top staff.
//
// A mark stands clear of the ink already there as drawn: its staff's lines
// and, at the mark's place (in its measure and the measures beside it in its
// system), the chords with their ledger lines, stems, flags and note
// attributes, the beams, rests, lyrics, tuplet numbers and other attributes
// of the voices, the other marks (dynamics, texts, hairpins and lines, codas,
// tempo marks, endings) and the page's titles; slurs, whose bounds take in
// the whole arc over the notes whose ink is read, are left out. A mark that
// stands clear keeps its place. One whose ink meets that ink, or comes within
// a quarter of a line space of it, moves on its side of the staff (under it
// when its middle stands below the staff's middle, over it otherwise) to the
// nearest place where it stands clear, away from the staff where two are as
// near: between its staff's lines and those of the next staff of its system
// (or, over a system's first staff, the paper's edge), never into them.
// Where that side has no such place (a voice with its verses under it and
// the next staff close below), a dynamics mark goes to the nearest clear
// place on its staff's other side (a staff text or a coda stays on its side). A dynamics mark of a two-staff
// instrument's staff only goes where it keeps the hands it governs: its
// standing between the staves, or not, says whether it governs both
// (DynamicMarkVelocities). Where a mark finds no clear place, it takes the
// place on its own side that meets the least ink (a mark between a piano's
// staves stays between them).
//
// The lines drawn by a staff (hairpins, octave and pedal lines) follow the
// same rule as a whole, each piece of a line cut by system breaks on its
// own system: a line whose ink meets none keeps its place; one that meets
// the music (chords, beams, rests, note attributes, syllables by the ink of
// their glyphs) or the marks by it moves on its side of its staff, all its
// pieces together, to the nearest place where every piece stands clear,
// never over to the other side nor onto the next staff's lines. Other lines
// drawn through it and tempo marks (which stand over the lines by their own
// rule) do not move it; its ends may meet what stands beside them (a
// hairpin begins where a dynamics mark ends). The commands that lay a
// measure out again reach it through the marks of their measures, and so do
// the beaming commands ("Grouper les notes").
class MarkRoom {
public:
    // The white kept between a mark's ink and the ink around it, in
    // hundredths of the staff's line space.
    static constexpr int kClearance = 25;

    // Sets the mark clear of the ink around it, drawn through `port`; nothing
    // for a mark of another kind, one outside a system on a page, or one that
    // draws nothing. Runs inside the caller's edit step, before the mark is
    // filed in a window sheet (or before the sheet is drawn anew). True when
    // the mark moved.
    static bool ClearOfTheInk(GraphicPort* port, DrawPatch* mark);
    // The same for each mark of the measure (its codas, the dynamics, staff
    // texts and lines of its measure staves), after its music moved or took new
    // attributes; adds each measure staff whose marks moved to `moved`,
    // unless listed.
    static void ClearMarksOf(GraphicPort* port, Measure* measure, std::vector<MeasureStaff*>& moved);
    // The same for each mark of the measures, after a command changed their
    // music in place (turned stems, added tuplets or articulations); the marks
    // that moved are filed again in the drawing context's sheet.
    static void ClearMarksOf(GraphicPort* port, const std::vector<Measure*>& measures);
    // The same for every mark of the document.
    static void ClearEveryMark(GraphicPort* port, Document* document);

    // Whether the spans [a1, a2) and [b1, b2) share a point.
    static bool Overlap(int32_t a1, int32_t a2, int32_t b1, int32_t b2);
    // Whether the box, moved down by `shift`, keeps `clearance` from every
    // piece of ink: the test by which every mark's and note mark's place is
    // found clear.
    static bool StandsClear(const Rect& box, int32_t shift, const std::vector<Rect>& ink, int32_t clearance);
    // The same keeping `clearance` over and under the box and `beside` to
    // its sides (a line's ends may meet what stands beside them).
    static bool StandsClear(const Rect& box, int32_t shift, const std::vector<Rect>& ink, int32_t clearance,
                            int32_t beside);
};
