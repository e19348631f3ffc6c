#pragma once

#include <cstdint>
#include <map>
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
// Each place where chords, grace chords or rests of a staff stood (a
// column) goes where the leftmost of them now stands: a mark goes with the
// chords it stood at, whatever their new moments. When the edit sent the
// chords of one column to different moments (a chord taken out of one voice
// moves that voice's later chords, not the other voices'), the column's marks
// go to the earliest of them; a dynamics mark that sets a velocity, though,
// never passes a chord that kept its moment: it stays after the chords that
// kept their moments before it and at or before the first that kept its
// moment under it, at the first chord there (a mark that stood at the
// column of an untouched voice stays with it). The music of an untouched
// voice keeps the marks it stood under, and its sound: only the chords that
// moved change the mark they stand under. A mark between two columns keeps its share of
// the distance between them; where one voice moved past a moment of another,
// so that the two columns came out of their order, it goes with the nearer of
// them, keeping its distance from it. A mark of several points (a slur, a
// hairpin, a line) keeps their order: when carrying each point with its own
// column would turn them round, all of them are carried by the order-keeping
// reading of the columns, in which each column goes no further right than any
// column after it. A chord whose governing dynamics mark changed takes the
// velocity now in force at it.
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
