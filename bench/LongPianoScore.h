#pragma once

// The long score the structure benchmarks work on: a piano score of 100 pages
// of five page-wide systems of four measures (2,000 measures), built with the
// tests' score builder in a store set up as the program sets it up, every
// preference applied, a treble and a bass clef at the start of every system;
// each measure is then filled by the benchmark.
#include "model/notes/ClafKinds.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <memory>

struct LongPianoScore {
    static constexpr int kPages = 100;
    static constexpr int kSystemsPerPage = 5;
    static constexpr int kMeasuresPerSystem = 4;
    static constexpr int kMeasures = kPages * kSystemsPerPage * kMeasuresPerSystem;
    static constexpr int kTreble = 0; // document staves
    static constexpr int kBass = 1;
    static constexpr uint8_t kBassClef = 2;

    struct Store : ScoreFixture {
        void TestBody() override {}
    };

    Store store;
    Surface surface{64, 64};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::unique_ptr<ScoreBuilder> score;

    // `fill(score, port, measure)` puts the music of each measure.
    template <class Fill> explicit LongPianoScore(Fill fill) {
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
            for (Measure* measure : score->MeasuresOf(static_cast<int>(s)))
                fill(*score, &port, measure);
        }
    }

    Document* Doc() const { return score->GetDocument(); }
};
