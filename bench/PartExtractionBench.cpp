// Part extraction of a long score: a piano score of 100 pages of five systems
// of four measures (2,000 measures) with a chord and two beamed eighths in the
// treble and a chord in the bass of every measure. Measured: the whole copy of
// the piano (both its staves) into a pool of their own (fonts,
// preference records, staves, pages, systems, measures, symbols and voices),
// the pool deleted again at the end of each iteration.
#include "LongPianoScore.h"
#include "edit/extraction/ExtractionPasses.h"
#include "edit/extraction/ExtractionSession.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Stem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr uint8_t kEighth = 8;

// The score with a chord and two beamed eighths in the treble and a chord in
// the bass of every measure.
struct Bench : LongPianoScore {
    Bench() : LongPianoScore(&FillMeasure) {}

    static void FillMeasure(ScoreBuilder& score, GraphicPort* port, Measure* measure) {
        ChordSpec treble;
        treble.x = 200;
        treble.steps = {5, 7};
        score.Chord(port, measure, treble);
        std::vector<BeamSymbol*> eighths;
        for (int32_t x : {500, 750}) {
            ChordSpec eighth;
            eighth.x = x;
            eighth.value = kEighth;
            eighths.push_back(score.Chord(port, measure, eighth)->FirstStem());
        }
        score.BeamOver(port, eighths, BeamSpec{});
        ChordSpec bass;
        bass.docStaff = kBass;
        score.Chord(port, measure, bass);
    }
};

Bench& Shared() {
    static Bench bench;
    return bench;
}

void Extract(benchmark::State& state, const std::vector<MultiStaff*>& chosen) {
    Bench& bench = Shared();
    for (auto _ : state) {
        ExtractionSession session(bench.Doc(), chosen);
        RunExtractionPasses(&bench.port);
        if (static_cast<int>(DocumentMeasures(session.Extracted()).size()) != LongPianoScore::kMeasures) {
            state.SkipWithError("the part does not hold every measure");
            break;
        }
    }
    ApplyAllPreferences(bench.Doc());
    state.SetLabel("100 pages, 2000 measures");
}

void ExtractThePiano(benchmark::State& state) {
    Extract(state, {Shared().score->EntryAt(0, 0)});
}
BENCHMARK(ExtractThePiano)->Unit(benchmark::kMillisecond);

} // namespace
