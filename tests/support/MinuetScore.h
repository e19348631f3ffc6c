#pragma once

#include <cstdint>
#include <vector>

class ChordSymbol;
class GraphicPort;
class ScoreBuilder;

// The Minuet in G major of the 1725 notebook for Anna Magdalena Bach (BWV Anh.
// 114), both hands, written with ScoreBuilder: two pages of four systems of
// four measures on the piano's two staves, "Menuet" over the first system
// with its source and composer, treble and bass clefs with one sharp in every
// system, 3/4 at the start, each run of eighths slurred on its heads' side
// with its stems one way and beamed by the beat, the dotted halves dotted,
// the sharpened leading notes of the second half with their sign, "mf", "f"
// and "p", and both halves repeated (an end repeat after measure 16 and 32, a
// start repeat on measure 17). Every measure lasts its 3/4 and the measures
// are spaced by their durations, so that the notes of the two hands that
// sound together stand together. The piece has no ties and no rests.
class MinuetScore {
public:
    static constexpr int kPages = 2;
    static constexpr int kSystemsPerPage = 4;
    static constexpr int kMeasuresPerSystem = 4;
    static constexpr int kMeasures = kPages * kSystemsPerPage * kMeasuresPerSystem;
    static constexpr int kTreble = 0; // document staff of the right hand
    static constexpr int kBass = 1;   // of the left hand
    // The usable width of a new document's page (11865) between the builder's margins.
    static constexpr int32_t kSystemWidth = 10865;
    // The tops of the systems on the first page (below the title) and on the second.
    static constexpr int32_t kFirstTop = 1900;
    static constexpr int32_t kSecondTop = 700;
    static constexpr int32_t kSystemPitch = 3700;

    // Builds the piece into an empty builder in the current pool, on the
    // port, on which the document acquires its glyphs and fonts; the
    // preference records are those of a new document, applied.
    void Build(ScoreBuilder& score, GraphicPort* port);
    // The notes of a hand (kTreble, kBass) in a measure (0 to kMeasures - 1)
    // as the builder reads them: letter, '#', octave (middle C is C4), value
    // ('h', 'q', 'e', '.' for a dot), '+' between notes struck together.
    static const char* HandText(int docStaff, int measure);
    // The kind (DynamicsKinds) of the dynamics mark that governs a hand's
    // measure: "mf" from the first, "f" from the second half, "p" from the
    // return of the opening (measure 25), all written under the right hand,
    // between the hands, so that they govern both.
    static int DynamicKindOf(int docStaff, int measure);
    // The chords of a hand (kTreble, kBass), measure by measure, after Build.
    const std::vector<std::vector<ChordSymbol*>>& ChordsOf(int docStaff) const {
        return _chords.at(docStaff);
    }

private:
    std::vector<std::vector<std::vector<ChordSymbol*>>> _chords;
};
