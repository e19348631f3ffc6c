#pragma once

#include "model/notes/NoteOn.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

class AuxNotePref;
class Chords;
class Dinamiche;
class DocStaff;
class Document;
class MeasureStaff;

// The velocities that the dynamics marks of a staff give its notes, by one
// rule: a chord sounds at the velocity of the last mark of its staff that sets
// one (the first twelve kinds) standing at or before it, in its own measure
// or carried over from an earlier one; with no such mark, at the score's own
// velocity (NoteOn::kScoreVelocity). A mark written under a chord governs it.
// A mark of a two-staff instrument (a piano) that stands between its two
// staves is a mark of both: it governs the chords of either hand, as a
// musician reads it.
// Marks that set no velocity (sfz, fp, ...) govern nothing. Positions are x in
// thousandths of a measure's usable width; a chord is placed by its stem's x,
// and the chords the voices of a staff strike at one moment, standing
// together, are one place, the rightmost of them (ChordPlaces): a mark under
// a head set beside another voice's governs both chords of the moment.
//
// An edit of the marks (a mark placed, moved, erased, cut or pasted) gives
// new velocities only to the chords whose governing mark it changed: those
// take the velocity now in force. Every other chord keeps what it has,
// velocities set by hand included. Rests and notes without a NoteOn are
// passed over. Main thread, inside an edit step.
class DynamicMarkVelocities {
public:
    // The answer for a mark of a kind without a velocity.
    static constexpr int16_t kNoVelocity = -1;

    // What governs a chord: the mark (null for none) and the velocity it gives.
    struct InForce {
        Dinamiche* mark = nullptr;
        int16_t velocity = NoteOn::kScoreVelocity;
    };

    // Where a mark being moved stood before its move: the rule is then read
    // with the mark there instead of where it stands now.
    struct FormerPlace {
        Dinamiche* mark = nullptr;
        MeasureStaff* measureStaff = nullptr;
        int32_t x = 0;
        int32_t y = 0; // thousandths of the line space below its staff's top line
    };

    // The governing mark of every chord of some staves, read before an edit
    // of their marks. The marks are only compared, never reached.
    struct Governors {
        std::set<DocStaff*> staves; // empty: every staff of the document
        std::map<Chords*, Dinamiche*> marks;
    };

    // The rule's one comparison: whether a mark standing at markX governs a
    // chord at chordX of the same measure staff (unless a later mark does).
    // A mark is set at the x of the chord its glyph stands under
    // (UnderItsChord, DynamicInsertion.h), so it governs that chord.
    static bool Governs(int32_t markX, int32_t chordX) { return markX <= chordX; }

    // The staves a mark governs the chords of: its own, and, for a mark that
    // stands between the two staves of a two-staff instrument (a piano's),
    // the other one too. Empty for a mark outside a measure staff.
    static std::vector<MeasureStaff*> GovernedStaves(Dinamiche* mark);
    // The measure staff of the other staff of the measure staff's two-staff
    // instrument (a staff group of two staves), in the same measure; null for
    // a staff of any other group.
    static MeasureStaff* OtherStaffOfInstrument(MeasureStaff* measureStaff);
    // Whether a mark of the measure staff at y (thousandths of the line space
    // below its staff's top line) stands between the two staves of its
    // instrument: below the upper staff's bottom line and above the lower
    // staff's top line.
    static bool StandsBetweenTheStaves(MeasureStaff* home, int32_t y);

    // The document's note-symbol preferences, which keep the dynamics
    // velocities; null for no document or a document without them.
    static AuxNotePref* PreferencesOf(Document* document);
    // The velocity of a dynamics kind (1 .. 17); kNoVelocity for a kind without one.
    static int16_t OfKind(AuxNotePref* preferences, int kind);
    // The velocity of the dynamic the mark shows; kNoVelocity for a kind without one.
    static int16_t OfMark(AuxNotePref* preferences, Dinamiche* mark);
    // Whether the mark sets a velocity in the document.
    static bool SetsVelocity(Document* document, Dinamiche* mark);

    // Where the rule reads each chord of the measure staff: at the rightmost x
    // of the chords its voices strike at the chord's moment, while no chord
    // or rest of another moment (no grace chord) stands among them; else, and
    // for a grace chord, which strikes before its moment, at its own x. With
    // `withOtherStaff`, where a mark of the other staff of a two-staff
    // instrument, standing between the two, reads it: the two staves are read
    // together, so that such a mark under one hand's chord governs the other
    // hand's chords of the same moment (which stand left of it where the first
    // hand's chord makes room for accidentals); the map then holds the chords
    // of both staves.
    static std::map<Chords*, int32_t> ChordPlaces(MeasureStaff* measureStaff, bool withOtherStaff = false);

    // While one lives, what the measure staves before a measure staff carry
    // into it is found once for each measure staff and then remembered, each
    // from what the one before it carries: its holder adds, moves and removes
    // no dynamics mark and no measure, and changes no velocity of a kind
    // (writing the notes of an import, whose chords each read the velocity
    // in force, walked back through every measure of the staff for every
    // chord of a score without marks). Builds with debug checks find it
    // again at every remembered answer and fail when the two differ.
    class CarriedHeld {
    public:
        CarriedHeld();
        ~CarriedHeld();
        CarriedHeld(const CarriedHeld&) = delete;
        CarriedHeld& operator=(const CarriedHeld&) = delete;
    };

    // The velocity in force at x of the measure staff.
    static InForce At(AuxNotePref* preferences, MeasureStaff* measureStaff, int32_t x);
    // The velocity in force at the chord; the score's own for a chord outside a measure staff.
    static InForce AtChord(AuxNotePref* preferences, Chords* chord);

    // Calls `visit` for every chord of the document's staves (those of
    // `staves`, every one when it is empty) with the velocity in force there,
    // measure by measure in score order.
    static void ForEachChord(Document* document, const std::set<DocStaff*>& staves,
                             const std::function<void(Chords*, const InForce&)>& visit,
                             const FormerPlace* moved = nullptr);

    // Before an edit of marks of the staff (every staff for null): the
    // governing mark of each of its chords, with `moved` read at its former place.
    static Governors Remember(Document* document, DocStaff* staff, const FormerPlace* moved = nullptr);
    // The same for the staves of the marks among `marks` that set a velocity;
    // nothing to follow when none does.
    static Governors RememberStavesOf(Document* document, const std::vector<Dinamiche*>& marks);
    // After the edit: each chord remembered whose governing mark changed takes
    // the velocity now in force. Chords made by the edit keep theirs.
    static void Follow(Document* document, const Governors& before);
    // After the document's dynamics velocities changed from `old` (pppp .. rf):
    // every note whose velocity is still the old value of the mark that
    // governs its chord takes the mark's new value. A velocity set by hand,
    // and every note that no mark governs, keeps its own.
    static void FollowNewValues(Document* document, const std::array<int16_t, 12>& old);
};
