#pragma once

class NewMemoryPool;

// The structural check of a document in a pool, in time linear in the pool's
// size, before anything draws or edits it. The file reader already knows that
// every pointer lands inside an object; this check makes sure that the
// document is one the program could have made:
// - every persistent pointer field is null or names the part of an object of
//   a class that the field may hold (PointerFieldRules);
// - every relation ring closes on its owner, every member's back link names
//   that owner, no member is in two rings of one relation, a member linked at
//   all is in its owner's ring, and the members that must have an owner have
//   one;
// - what the drawing takes for granted holds: every system has staves, ordered
//   top to bottom, and measures; every custom staff has sub-staves; every
//   connection has both ends on staves of its system, the first above the
//   last; the staff that draws a measure staff belongs to its measure's system;
//   every document staff lists its measure staves in score order, one for
//   each measure of the score;
// - what every edit keeps in the music: a multi-measure rest holds no music
//   (RestHoldsNoMusic); every spanning symbol that stands on staves has one
//   anchor in every measure staff it spans, on every staff it touches, and
//   every repeat ending one in every measure it spans (SpannerAnchorRule).
// The open command refuses a document that fails the rules it relies on
// (FirstLoadFault), as a damaged file. A file that an earlier build wrote
// with music in a multi-measure rest opens: the program draws and edits it
// soundly, and the user keeps that music; the opening lays a spanning
// symbol's anchors to their rule itself.
class DocumentCheck {
public:
    // The first rule that the pool's document breaks, null when it keeps them all.
    static const char* FirstFault(NewMemoryPool& pool);
    // The first of the rules a stored document must keep to be opened: all
    // but those of the music.
    static const char* FirstLoadFault(NewMemoryPool& pool);
    static bool IsSound(NewMemoryPool& pool) { return FirstLoadFault(pool) == nullptr; }

    // Ends the program with the fault when the pool holds a document that
    // fails the rules it is opened by; for the debug builds' check after
    // Undo and Redo.
    static void Assert(NewMemoryPool& pool);
};
