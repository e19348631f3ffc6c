// The measure commands on a long score: a piano score of 100 pages of five
// systems of four measures (2,000 measures) with a chord in every measure of
// both staves. Measured: two empty measures inserted after a measure of page
// 50, and two measures of page 50 deleted, each with the dealing of every
// later measure, system and page; each edit is undone after its iteration,
// outside the timing, so that every iteration meets the same score.
#include "edit/structure/MeasureDeletion.h"
#include "edit/structure/MeasureInsertion.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/SystemGeometry.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kPages = 100;
constexpr int kSystemsPerPage = 5;
constexpr int kMeasuresPerSystem = 4;
constexpr int kMeasures = kPages * kSystemsPerPage * kMeasuresPerSystem;
constexpr int kTreble = 0;
constexpr int kBass = 1;
constexpr uint8_t kBassClef = 2;
// The measure edited: the first of page 50.
constexpr int16_t kEdited = kMeasures / 2 + 1;
constexpr int16_t kCount = 2;

struct Store : ScoreFixture {
    void TestBody() override {}
};

// The store, the application, and the score in the current pool.
struct Bench {
    Store store;
    Surface surface{64, 64};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::unique_ptr<ScoreBuilder> score;

    Bench() {
        store.SetUp();
        TestApplication();
        port._zoomRatio = 100;
        port.SetHDC(&surface.dc);
        score = std::make_unique<ScoreBuilder>();
        score->AllPreferences(&port);
        ApplyAllPreferences(score->GetDocument());
        score->SystemWidth(Document::_pageWidth - ScoreBuilder::kLeftMargin - ScoreBuilder::kMargin);
        for (int page = 0; page < kPages; ++page)
            score->Pages({kSystemsPerPage});
        score->PianoStaves(&port).Measures(kMeasuresPerSystem);
        for (size_t s = 0; s < score->Systems().size(); ++s) {
            Measure* first = score->MeasuresOf(static_cast<int>(s)).front();
            score->Clef(&port, first, kTreble, ClafKinds::kTreble);
            score->Clef(&port, first, kBass, kBassClef);
            for (Measure* measure : score->MeasuresOf(static_cast<int>(s))) {
                ChordSpec treble;
                treble.steps = {5, 7};
                score->Chord(&port, measure, treble);
                ChordSpec bass;
                bass.docStaff = kBass;
                score->Chord(&port, measure, bass);
            }
        }
        ShiftSystemsToLeftMargin(score->GetDocument());
    }
    Document* Doc() const { return score->GetDocument(); }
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
