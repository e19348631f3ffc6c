#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class Chords;
class Dinamiche;
class Measure;
class MeasureMoments;
class MeasureStaff;
class VoiceSymbol;

// What follows the chords and rests of a measure when an edit moves them
// within it (a layout by time, a layout that makes room for a sign): the
// marks that stand by their place among them (MarkPlaces: dynamics marks,
// arpeggios, texts, free symbols, the ends and points of slurs, hairpins and
// lines), the velocities the dynamics marks give, and the sound of the notes
// of a staff that holds a clef change. Every command that moves chords
// within a measure reads the measure before the move and carries after it,
// through this one class.
//
// Which chords a mark stands with is one rule for every mark carried. A
// mark that stood at a column (a place where chords, grace chords or rests
// of its staff stood) goes with those of them that kept their moments through
// the step (KeptItsMoment): the music a step left alone keeps the marks it
// stood with, and a chord the step moved to another moment (a chord taken
// out of one voice moves that voice's later chords, not the other voices')
// leaves them; where every symbol of the column moved, the marks go with the
// earliest of them. A mark that stood between two columns stays after every
// symbol of the one and before every symbol of the other, at its share of
// the distance between the rightmost of the first and the leftmost of the
// second; where one voice moved past a moment of another, so that the two
// columns came out of their order, it goes with the nearer of them, keeping
// its distance from it. A dynamics mark that sets a velocity is carried by
// the same rule and, since it governs the chords after it as well (of the
// other hand's staff too, between a piano's staves), it then never passes a
// chord that kept its moment: it stays after the chords that kept their
// moments before it and at or before the first that kept its moment under
// it, at the first chord there. The music of an untouched voice keeps the
// marks it stood under, and its sound: only the chords that moved change the
// mark they stand under. A mark of several points (a slur, a hairpin, a line)
// keeps their order: when carrying each point with its own column would turn
// them round, all of them are carried by the order-keeping reading of the
// columns, in which each column goes no further right than any column after
// it; a slur whose points stand on two staves of the measure keeps its ends
// at the chords it was drawn from and to, its inner points between them
// (turned with them when the two ends came to stand the other way round), so
// that the layout, which puts the points in order, finds the same ends. A
// chord whose governing dynamics mark changed takes the velocity now in
// force at it.
class CarriedMarks {
public:
    // Reads the measure before its chords move: where each staff's chords,
    // grace chords and rests stand and which dynamics mark governs each chord,
    // for the staves that hold a mark standing by its place.
    explicit CarriedMarks(Measure* measure);

    // After the move: carries the marks, lets the velocities and the clef
    // changes' sound follow, and adds each measure staff whose marks moved to
    // `moved`, unless listed.
    void Carry(std::vector<MeasureStaff*>& moved) const;

    // Where a chord is struck: its measure staff, its voice's time (whole
    // notes from the measure's start; a grace chord's, the time it leads to)
    // and where the dynamics rule reads it, against its own staff's marks and
    // against those of the other staff of its instrument
    // (DynamicMarkVelocities::ChordPlaces).
    struct Struck {
        MeasureStaff* measureStaff = nullptr;
        double time = 0.0;
        bool grace = false;
        int32_t place = 0;
        int32_t placeWithOtherStaff = 0;
    };

    // Reads, moves with `move` (which returns what it moved, with the
    // measure staves it moved in `moved`) and carries.
    template <typename Move> static auto Around(Measure* measure, Move move) {
        const CarriedMarks before(measure);
        auto outcome = move();
        before.Carry(outcome.moved);
        return outcome;
    }

    // Whether the chord, striking at `time` (whole notes from its measure's
    // start), strikes where it did before the step: the one question of
    // which music a step left alone, which keeps the marks it stood with
    // (whichever mark: a dynamics mark governing it, a slur's point, a text,
    // an arpeggio). A chord the step moved within its voice is noted by the
    // timeline (PlaybackUpkeep::TimeBeforeStep); one not noted kept its time.
    static bool KeptItsMoment(Chords* chord, double time);

    // The sound of the notes of every staff of the measure that holds a clef
    // change follows the clef in force at their places, in the measure and
    // in the later ones up to the staff's next clef.
    static void FollowClefChanges(Measure* measure);

    // While it lives, the symbols listed were written where nothing of theirs
    // stood, at a place the layout that follows is to give them (a
    // recording writes them at a place in proportion to their time): a
    // reading takes them for no column, so that the marks stay with the
    // chords they stood at, and their notes keep the velocities written,
    // whatever mark governs them once placed.
    class Unplaced {
    public:
        explicit Unplaced(const std::vector<VoiceSymbol*>& symbols);
        ~Unplaced();
        Unplaced(const Unplaced&) = delete;
        Unplaced& operator=(const Unplaced&) = delete;

    private:
        std::vector<VoiceSymbol*> _outer;
    };

private:
    // Where each chord, grace chord and rest of a staff stood.
    using Places = std::map<VoiceSymbol*, int32_t>;
    struct Staff {
        Places places;
        // Those that kept their moments through the step.
        std::set<VoiceSymbol*> kept;
    };

    // Sets each dynamics mark that now stands past a chord that kept its
    // moment (before one it did not govern, or after one it governed) back
    // among them; gives the measure staves of the marks it moved.
    std::vector<MeasureStaff*> KeepStayedChordsGoverned(const MeasureMoments& after) const;

    Measure* _measure = nullptr;
    std::map<MeasureStaff*, Staff> _staves;
    // Read only in a measure that holds a dynamics mark setting a velocity:
    // those marks' places, the governing mark of each chord of the measure,
    // and where each chord was struck.
    std::map<Dinamiche*, int32_t> _velocityMarks;
    std::vector<std::pair<Chords*, Dinamiche*>> _governors;
    std::map<Chords*, Struck> _struck;
};

// The stored place of a chord (its first note's stem), grace chord or rest,
// thousandths of its measure's usable width.
int32_t StoredPlaceOfVoiceSymbol(VoiceSymbol* symbol);
