#pragma once

class Dinamiche;
class Document;
class GraphicPort;

// Where a dynamics mark stands against its staff, by one rule that every door
// placing or moving a mark follows (the palette's click, the drag, the paste,
// the extraction of a part): a mark stands clear of the ink of its own staff
// as drawn, its staff lines and, at the mark's place (in its measure and the
// measures beside it), the chords of the staff with their ledger lines,
// stems, flags and note attributes, its beams, rests and the lyrics and other
// attributes of its voices. A mark that stands clear keeps its place; one
// whose glyph meets that ink, or comes within a quarter of a line space of
// it, moves away from its staff (down when its glyph's middle stands below
// the staff's middle, up otherwise) as far as it must and no farther, never
// into the lines of the next staff of its system: where the room before
// that staff is too small, the mark goes as far into it as it may (a mark
// between a piano's staves stays between them). Other marks (dynamics,
// hairpins, texts) are not what a mark clears.
class DynamicMarkRoom {
public:
    // The white kept between a mark's glyph and its staff's ink, in
    // hundredths of the staff's line space.
    static constexpr int kClearance = 25;

    // Sets the mark clear of its staff's ink, drawn through `port`; nothing
    // for a mark outside a measure staff of a system on a page, or without a
    // glyph. Runs inside the caller's edit step, before the mark is filed in a
    // window sheet (or before the sheet is drawn anew).
    static void ClearOfItsStaff(GraphicPort* port, Dinamiche* mark);
    // The same for every dynamics mark of the document.
    static void ClearEveryMark(GraphicPort* port, Document* document);
};
