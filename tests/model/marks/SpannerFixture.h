#pragma once

// A score of two pages, the first with two systems and the second with one,
// each system holding a violin staff and a piano pair (line space 100) and
// four measures of 1500 units, with every preference record of a new document
// applied, drawn on a recording port. Helpers link spanning symbols with an
// anchor in every measure staff of the violin from a first to a last measure
// through the score.
#include "model/marks/SpannerSegments.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/TestApplication.h"

#include <optional>
#include <vector>

class SpannerFixture : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        score.emplace().Pages({2, 1}).AllPreferences(&port).Staves(&port).Measures(kPerSystem);
        ApplyAllPreferences(Doc());
        saved = gScoreSymbols;
    }
    void TearDown() override {
        SpannerSegments::ClearAll();
        gScoreSymbols = saved;
        ScoreFixture::TearDown();
    }

    static constexpr int kPerSystem = 4;
    static constexpr int32_t kLineSpace = ScoreBuilder::kLineSpace;

    Document* Doc() const { return score->GetDocument(); }
    // The n-th measure of the score, counted through all systems.
    Measure* MeasureAt(int n) const { return score->MeasuresOf(n / kPerSystem).at(n % kPerSystem); }
    System* SystemOf(int n) const { return score->Systems().at(n / kPerSystem); }
    MeasureStaff* Cell(int n, int docStaff = 0) const {
        return score->MeasureStaffAt(MeasureAt(n), docStaff);
    }
    Page* PageAt(int index) const { return score->PageAt(index); }

    // Anchors of class Mark linked to the violin's measure staves from the
    // first to the last measure and appended to the symbol.
    template <class Mark, class Rel, class Symbol>
    std::vector<Mark*> Anchor(Symbol* symbol, int first, int last, int docStaff = 0) {
        std::vector<Mark*> marks;
        for (int n = first; n <= last; ++n) {
            auto* mark = new Mark();
            MeasureStaffMeasStaffSymRel::Link(Cell(n, docStaff), mark);
            Rel::Link(symbol, mark);
            marks.push_back(mark);
        }
        return marks;
    }

    // The header width of a measure at the violin's line space.
    int32_t Header(int n) { return MeasureHeaderWidths::Header(&port, MeasureAt(n), kLineSpace); }
    // The running x of a stored x in measure n.
    int32_t RunningX(int n, int32_t storedX) {
        Measure* m = MeasureAt(n);
        const int32_t h = Header(n);
        return m->GetLeft() + h + static_cast<int32_t>((m->GetWidth() - h) * 0.001 * storedX);
    }
    // Running x and system-relative y to page units, in measure n's system.
    int32_t PageX(int n, int32_t runningX) const {
        return runningX - SystemOf(n)->GetLeft() + ScoreBuilder::kLeftMargin;
    }
    int32_t PageY(int n, int32_t y) const { return y + SystemOf(n)->GetTop(); }
    // The violin's top line is the system's top.
    static int32_t StaffY(int32_t storedY) { return storedY * kLineSpace / 1000; }

    RecordingPort port;
    std::optional<ScoreBuilder> score;
    ScoreSymbolSettings saved;
};
