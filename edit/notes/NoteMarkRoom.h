#pragma once

class DrawPatch;
class GraphicPort;
class Measure;

// Where the marks drawn over a voice's notes stand against the marks around
// them, by one rule that every door adding or moving them, or laying their
// measure out again, follows through MarkRoom::ClearMarksOf (the tuplet and
// articulation commands, the palette's articulation click, the paste, the
// extraction of a part, and every layout of a measure's music). The marks it
// places are a tuplet's bracket with its number, which stands over its group,
// and an articulation, which stands over its note's head or stem end.
//
// Such a mark belongs to its notes: it never leaves them along the staff.
// One whose ink meets no mark around it (dynamics, staff texts, syllables,
// tempo marks, codas, hairpins and lines, the page's texts) keeps its place;
// the marks that may move are set clear of it by their own rule (MarkRoom)
// first. One that still meets such a mark goes, up or down, to the nearest
// place a quarter of a line space clear of the marks that meets no music
// (chords, rests, beams, other attributes) and passes no mark on its way (a
// mark never comes between it and its notes): further out over its notes,
// but not into the lines of the staff above (the paper's edge over a
// system's first staff), or under its notes, as a musician writes an
// articulation by the head or a tuplet's number under the group, not into
// the lines of the staff below; where two are as near, further out. A tuplet
// set under its group turns its bracket's hooks up, toward the notes, and
// over it down again. Where no such place is, it stays.
class NoteMarkRoom {
public:
    // The white kept between the mark's ink and the marks around it, in
    // hundredths of the staff's line space.
    static constexpr int kClearance = 25;

    // Sets the mark clear of the marks around it, drawn through `port`: a
    // tuplet through its first tuplet mark (MarkIrreg), or an articulation;
    // nothing for any other object, a tuplet mark that is not its tuplet's
    // first, or a mark outside a system on a page. Runs inside the caller's
    // edit step; a mark that moves is filed again in the drawing context's
    // sheet when it shows that mark's page. True when the mark moved.
    static bool ClearOfTheMarks(GraphicPort* port, DrawPatch* mark);
    // The same for each tuplet and articulation of the measure's voices.
    static void ClearNoteMarksOf(GraphicPort* port, Measure* measure);
};
