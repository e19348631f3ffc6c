#pragma once

#include "port/Point.h"
#include "support/ChordIdentities.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Document;

// Every symbol a score attaches to something else, read with its place
// relative to what it hangs on (its anchor), so that the places before and
// after an edit compare:
//
// - a lyric hangs on its chord or rest: its x offset from the chord's stem
//   line and its height below its own staff's top line;
// - a mark that stands by its place among the chords and rests of a measure
//   staff (a dynamics mark, a staff text, a free sign, an arpeggio's two
//   ends, a clef change, each end or point of a slur, hairpin, octave, pedal
//   or trill line) stands at the chords it stood at (in line with one of
//   them, PagePlaces.h), or strictly between the same two neighbours: an edit
//   that moves the chords carries the marks with them, and a note never
//   crosses to the other side of a clef change. Where the edit sent the
//   chords of one place to different moments, the music it left alone keeps
//   its marks: a mark stands at one of those that kept their moments, when
//   any did; a mark between two neighbours that now meet stands strictly
//   between those of them that kept their moments, which a moved chord may
//   pass;
// - a tie joins the same two notes;
// - a page text stands at its place on its page;
// - a free graphic object keeps its stored points in its measure staff, and
//   that measure stands for as many bars as it did (a line drawn over a
//   multi-measure rest spans the rest's bars);
// - a spanning symbol stays while the measure staves it spans stay.
//
// A symbol that is gone must have gone with its anchor (a chord, note,
// measure staff or page the edit took out), unless the edit was one that
// takes symbols out; a page text goes with its page only where the user asked
// for pages to go or was told. Symbols are known by their objects: the
// comparison holds within one document, over one edit. A chord, rest or note
// is known by what the score says of it too (ChordIdentities): one that an
// edit wrote anew in the memory of another is new, and so are the lyric and
// the tie written on it, while the marks that stood at the one it replaced
// stood at a chord that went.
class AttachedSymbols {
public:
    // What the edit was allowed to do to the symbols it did not aim at.
    struct Edit {
        bool removes = false;    // it takes symbols out (the eraser, "Couper", "Effacer", a delete key)
        bool moves = false;      // it moves a symbol by hand (a drag)
        bool dropsPages = false; // the user asked for pages to go, or was told what goes
    };

    static AttachedSymbols Read(Document* document);

    // The edit's faults, one line each, from this reading (before) to `after`.
    std::vector<std::string> FaultsAfter(const AttachedSymbols& after, const Edit& edit) const;

    // Where a part's lyrics hang differently from the same lyrics of the
    // score it was extracted from: a lyric is known by its words, its
    // measure's number, its voice's number and its chord's or rest's order in
    // the voice; its x offset and its height below its staff must be the
    // score's.
    std::vector<std::string> PartLyricFaults(const AttachedSymbols& part) const;

    // The symbols of the score on the staves a part extracted from it holds
    // that the part lacks: every mark, line, tie, slur and hairpin that hangs
    // on those staves alone comes into the part, in the same measure, unless
    // the score's extraction settings leave its kind out; free graphic
    // objects do not come. A staff is known by its group's name and its rank
    // in the group; a name two groups share names no staff.
    std::vector<std::string> PartSymbolFaults(const AttachedSymbols& part) const;

    // How many symbols of each kind were read.
    std::map<std::string, int> Counts() const;

private:
    using Key = std::pair<const void*, int>;
    // One symbol, or one point of a symbol, with its place relative to its anchor.
    struct Entry {
        std::string kind;
        std::string where;
        const void* anchor = nullptr;       // what it hangs on
        const void* secondAnchor = nullptr; // a tie's second note
        // The measure staff that holds the place, for a placed mark.
        const void* cell = nullptr;
        int32_t x = 0;
        int32_t y = 0;
        Point second{0, 0};
        bool atPaperEdge = false; // a page text's ink reaches the paper's bottom edge
        int32_t bars = 1;
        std::vector<int16_t> steps; // a tie's notes' staff steps
        // Placed marks: the chords and rests at its place, and its nearest neighbours.
        std::set<const void*> at, left, right;
        std::string lyricKey;               // words, measure, voice, order
        std::vector<const void*> spanCells; // a spanning symbol's measure staves
        bool endOfSpan = false;             // one end or point of a spanning symbol
        // What a part extracted from the score knows it by: its kind, its
        // first measure's number and the staves it hangs on.
        int32_t measure = 0;
        std::set<std::string> staves;
    };
    // The entry as a part knows it; empty for one a part does not copy with
    // its staves (a lyric, checked by PartLyricFaults; a page text).
    static std::string PartKey(const Entry& entry);

    // Whether the symbol `now` after the edit is the one read as `was`, and
    // not another written in its memory.
    bool SameSymbol(const Entry& was, const Entry& now, const AttachedSymbols& after) const;
    std::vector<std::string> EntryFaults(const Entry& was, const Entry* now, const AttachedSymbols& after,
                                         const Edit& edit) const;
    std::vector<std::string> PlacedFaults(const Entry& was, const Entry& now,
                                          const AttachedSymbols& after) const;
    bool Alive(const void* object) const { return _alive.count(object) != 0; }
    // Whether an object of this reading is still in the document `after`
    // reads: a chord, rest or note by its identity, anything else by its object.
    bool Stays(const void* object, const AttachedSymbols& after) const {
        return _identities.Holds(object) ? _identities.StaysIn(object, after._identities)
                                         : after.Alive(object);
    }

    friend class AttachedSymbolsReader;
    std::map<Key, Entry> _entries;
    // Chords, rests, notes, measure staves and pages of the document.
    std::set<const void*> _alive;
    // Each staff's system's page and the page y of the staff's top line.
    std::map<const void*, std::pair<const void*, int32_t>> _staffPlaces;
    // Where each chord and rest stands: its measure staff and its place.
    std::map<const void*, std::pair<const void*, int32_t>> _places;
    // When each chord and rest starts: whole notes from its measure's start.
    std::map<const void*, double> _moments;
    // The staff step of each note.
    std::map<const void*, int16_t> _steps;
    // Who each chord, rest and note is.
    ChordIdentities _identities;
    // The staves by their group's name and rank; a name two groups share
    // names no staff, and is kept apart.
    std::set<std::string> _staffKeys;
    std::set<std::string> _sharedStaffKeys;
    // The kinds the document's extraction settings leave out of its parts.
    std::set<std::string> _leftOutOfParts;
};
