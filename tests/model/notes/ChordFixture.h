#pragma once

// A score page for chord tests: the test-support score (a violin staff and a
// piano pair, line space 100) with one system of measures and every
// preference applied, drawn on a window port over a white surface at four
// times the normal zoom, so that a line space is about 19 pixels. The port
// also logs the lines it is asked to draw, in the coordinates of the drawing
// (system-relative while a chord draws).
#include "model/notes/ChordSymbol.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <optional>
#include <vector>

struct LoggedLine {
    int x1, y1, x2, y2;
    bool operator==(const LoggedLine&) const = default;
};

class LoggingPort : public WinPort {
public:
    LoggingPort() : WinPort(nullptr, 1500, 1500, 72, 72) {}
    void DrawLine(int x1, int y1, int x2, int y2) override {
        lines.push_back({x1, y1, x2, y2});
        WinPort::DrawLine(x1, y1, x2, y2);
    }
    void DrawChar(unsigned char c, int h, int v, char alignment) override {
        chars.push_back({h, v, h, v});
        WinPort::DrawChar(c, h, v, alignment);
    }
    std::vector<LoggedLine> lines;
    // The drawing points of the characters drawn (x1, y1 the point; x2, y2 the same).
    std::vector<LoggedLine> chars;
};

class ChordFixture : public ScoreFixture {
protected:
    static constexpr int kZoom = 400;
    static constexpr int kMeasures = 4;
    static constexpr int32_t kLineSpace = ScoreBuilder::kLineSpace;

    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = kZoom;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({1}).Preferences(&port).Staves(&port).Measures(kMeasures);
        ApplyAllPreferences(score->GetDocument());
    }

    Measure* MeasureAt(int index) const { return score->MeasuresOf(0).at(index); }
    System* TheSystem() const { return score->SystemAt(0, 0); }
    Staff* StaffOf(int docStaff) const { return score->StaffAt(0, docStaff); }
    ChordSymbol* Chord(const ChordSpec& spec, int measure = 0) {
        return score->Chord(&port, MeasureAt(measure), spec);
    }
    // The device pixel of a page-unit coordinate (the port's origin at 0).
    int Device(int32_t pageUnits) {
        int32_t v = pageUnits;
        port.ScaleToDevice(v);
        return v;
    }
    // The chord symbol drawn alone on a cleared surface, its lines logged.
    void DrawAlone(ChordSymbol* chordSymbol) {
        surface.Clear();
        port.lines.clear();
        chordSymbol->Draw(&port, score->PageAt(0), false);
    }

    Surface surface{1600, 800};
    LoggingPort port;
    std::optional<ScoreBuilder> score;
};
