// Part extraction of a long score: a piano score of 100 pages of five systems
// of four measures (2,000 measures) with a chord and two beamed eighths in the
// treble and a chord in the bass of every measure. Measured: the whole copy of
// the piano (both its staves) into a pool of their own (fonts,
// preference records, staves, pages, systems, measures, symbols and voices),
// the pool deleted again at the end of each iteration.
#include "edit/extraction/ExtractionPasses.h"
#include "edit/extraction/ExtractionSession.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/staves/StaffCustom.h"
#include "port/WinPort.h"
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
constexpr uint8_t kEighth = 8;

struct Store : ScoreFixture {
    void TestBody() override {}
};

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
        for (int page = 0; page < kPages; ++page)
            score->Pages({kSystemsPerPage});
        score->PianoStaves(&port).Measures(kMeasuresPerSystem);
        for (size_t s = 0; s < score->Systems().size(); ++s) {
            Measure* first = score->MeasuresOf(static_cast<int>(s)).front();
            score->Clef(&port, first, kTreble, ClafKinds::kTreble);
            score->Clef(&port, first, kBass, kBassClef);
            for (Measure* measure : score->MeasuresOf(static_cast<int>(s)))
                FillMeasure(measure);
        }
    }

    void FillMeasure(Measure* measure) {
        ChordSpec treble;
        treble.x = 200;
        treble.steps = {5, 7};
        score->Chord(&port, measure, treble);
        std::vector<BeamSymbol*> eighths;
        for (int32_t x : {500, 750}) {
            ChordSpec eighth;
            eighth.x = x;
            eighth.value = kEighth;
            eighths.push_back(score->Chord(&port, measure, eighth)->FirstStem());
        }
        score->BeamOver(&port, eighths, BeamSpec{});
        ChordSpec bass;
        bass.docStaff = kBass;
        score->Chord(&port, measure, bass);
    }
};

Bench& Shared() {
    static Bench bench;
    return bench;
}

void Extract(benchmark::State& state, const std::vector<MultiStaff*>& chosen) {
    Bench& bench = Shared();
    for (auto _ : state) {
        ExtractionSession session(bench.score->GetDocument(), chosen);
        RunExtractionPasses(&bench.port);
        if (static_cast<int>(DocumentMeasures(session.Extracted()).size()) != kMeasures) {
            state.SkipWithError("the part does not hold every measure");
            break;
        }
    }
    ApplyAllPreferences(bench.score->GetDocument());
    state.SetLabel("100 pages, 2000 measures");
}

void ExtractThePiano(benchmark::State& state) {
    Extract(state, {Shared().score->EntryAt(0, 0)});
}
BENCHMARK(ExtractThePiano)->Unit(benchmark::kMillisecond);

} // namespace
