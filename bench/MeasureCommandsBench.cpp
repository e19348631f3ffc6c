// The measure commands on a long score: a piano score of 100 pages of five
// systems of four measures (2,000 measures) with a chord in every measure of
// both staves. Measured: two empty measures inserted after a measure of page
// 50, and two measures of page 50 deleted, each with the dealing of every
// later measure, system and page; each edit is undone after its iteration,
// outside the timing, so that every iteration meets the same score.
#include "LongPianoScore.h"
#include "edit/structure/MeasureDeletion.h"
#include "edit/structure/MeasureInsertion.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/SystemGeometry.h"
#include "store/MemoryManager.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kMeasures = LongPianoScore::kMeasures;
// The measure edited: the first of page 50.
constexpr int16_t kEdited = kMeasures / 2 + 1;
constexpr int16_t kCount = 2;

// The score with a chord on both staves of every measure, its systems at the left margin.
struct Bench : LongPianoScore {
    Bench() : LongPianoScore(&FillMeasure) { ShiftSystemsToLeftMargin(Doc()); }

    static void FillMeasure(ScoreBuilder& score, GraphicPort* port, Measure* measure) {
        ChordSpec treble;
        treble.steps = {5, 7};
        score.Chord(port, measure, treble);
        ChordSpec bass;
        bass.docStaff = kBass;
        score.Chord(port, measure, bass);
    }
};

Bench& Shared() {
    static Bench bench;
    return bench;
}

// One edit in its own step, undone outside the timing; the score must have
// the expected measures after the edit and its own again after the Undo.
template <class Edit> void EditAndUndo(benchmark::State& state, int32_t change, Edit edit) {
    Bench& bench = Shared();
    MemoryManager* manager = MemoryManager::Instance();
    for (auto _ : state) {
        manager->BeginEdit();
        edit(bench);
        manager->EndEdit();
        state.PauseTiming();
        if (LastMeasureNumber(bench.Doc()) != kMeasures + change) {
            state.SkipWithError("the edit did not change the measures");
            break;
        }
        manager->Undo();
        if (LastMeasureNumber(bench.Doc()) != kMeasures) {
            state.SkipWithError("the undo did not take the edit back");
            break;
        }
        state.ResumeTiming();
    }
    state.SetLabel("100 pages, 2000 measures");
}

void InsertTwoMeasures(benchmark::State& state) {
    EditAndUndo(state, kCount,
                [](Bench& bench) { InsertMeasures(&bench.port, nullptr, bench.Doc(), kCount, kEdited); });
}
BENCHMARK(InsertTwoMeasures)->Unit(benchmark::kMillisecond);

void DeleteTwoMeasures(benchmark::State& state) {
    EditAndUndo(state, -kCount, [](Bench& bench) {
        DeleteMeasures(&bench.port, nullptr, bench.Doc(), kCount, kEdited);
        ShiftSystemsToLeftMargin(bench.Doc());
    });
}
BENCHMARK(DeleteTwoMeasures)->Unit(benchmark::kMillisecond);

} // namespace
