#pragma once

// A score page for the tests of ties, tuplets and slurs: the test-support
// score (a violin staff and a piano pair, line space 100) on one page of three
// systems of two measures each, every preference applied, drawn on a window
// port over a white surface at four times the normal zoom. The port logs the
// curves it strokes, the paths it fills and the lines it draws, in the
// coordinates of the drawing, with the origin in force.
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/staves/Staff.h"
#include "port/BezierObject.h"
#include "port/GraphicPath.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

struct LoggedCurve {
    std::array<int, 8> points;
    Point origin;
};

class CurveLoggingPort : public WinPort {
public:
    CurveLoggingPort() : WinPort(nullptr, 1500, 1500, 72, 72) {}
    void DrawBezier(int h0, int v0, int h1, int v1, int h2, int v2, int h3, int v3) override {
        if (!CurrentPath()) curves.push_back({{h0, v0, h1, v1, h2, v2, h3, v3}, GetOrigin()});
        WinPort::DrawBezier(h0, v0, h1, v1, h2, v2, h3, v3);
    }
    void DrawPathOutline(GraphicPath* path) override {
        std::vector<LoggedCurve> filled;
        for (GraphicObject* e = path->First(); e; e = path->Next(e))
            if (auto* b = dynamic_cast<BezierObject*>(e))
                filled.push_back(
                    {{b->_h0, b->_v0, b->_h1, b->_v1, b->_h2, b->_v2, b->_h3, b->_v3}, GetOrigin()});
        fills.push_back(filled);
        WinPort::DrawPathOutline(path);
    }
    void DrawLine(int x1, int y1, int x2, int y2) override {
        lines.push_back({{x1, y1, x2, y2, 0, 0, 0, 0}, GetOrigin()});
        WinPort::DrawLine(x1, y1, x2, y2);
    }
    void DrawString(const char* text, int h, int v) override {
        strings.push_back(text);
        WinPort::DrawString(text, h, v);
    }
    void Forget() {
        curves.clear();
        fills.clear();
        lines.clear();
        strings.clear();
    }
    std::vector<LoggedCurve> curves;
    std::vector<std::vector<LoggedCurve>> fills;
    std::vector<LoggedCurve> lines;
    std::vector<std::string> strings;
};

class SpannerScore : public ScoreFixture {
protected:
    static constexpr int32_t kLineSpace = ScoreBuilder::kLineSpace;

    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({3}).AllPreferences(&port).Staves(&port).Measures(2);
        ApplyAllPreferences(score->GetDocument());
    }

    Page* ThePage() const { return score->PageAt(0); }
    // Measures 0 and 1 lie in the first system, 2 and 3 in the second, 4 and 5 in the third.
    Measure* MeasureAt(int index) const { return score->MeasuresOf(index / 2).at(index % 2); }
    System* SystemOf(int measure) const { return score->SystemAt(0, measure / 2); }
    Stem* Chord(int measure, int32_t x, std::vector<int16_t> steps, uint8_t direction, int docStaff = 0) {
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.steps = std::move(steps);
        spec.direction = direction;
        return score->Chord(&port, MeasureAt(measure), spec)->FirstStem();
    }
    // A tie from the first note to the last, as the tie tool makes it.
    TieValue* Tie(Note* first, Note* last, int32_t curvature = 750,
                  uint8_t direction = TieValue::kAutomatic) {
        auto* firstMark = new MarkValue(StemOf(first)->GetMeasure());
        auto* lastMark = new MarkValue(StemOf(last)->GetMeasure());
        GenericNoteAttributeRel::Link(first, firstMark);
        GenericNoteAttributeRel::Link(last, lastMark);
        auto* tie = new TieValue(0, 0, 0, curvature, 0, 0, 10, direction);
        TieValueMarkValueRel::Link(tie, firstMark);
        TieValueMarkValueRel::Link(tie, lastMark);
        return tie;
    }
    static Stem* StemOf(Note* note) { return StemNoteRel::GetStem(note); }
    // The device rectangle of a page rectangle (origin 0).
    gdi::IntRect Device(const Rect& r) {
        int32_t v[4] = {r.left, r.top, r.right, r.bottom};
        for (int32_t& x : v)
            port.ScaleToDevice(x);
        return gdi::IntRect{v[0], v[1], v[2], v[3]};
    }
    // Whether every inked pixel lies inside one of the rectangles (device units, a pixel of rounding
    // allowed).
    bool InkInside(const RectList& rects) {
        std::vector<gdi::IntRect> device;
        for (const Rect& r : rects)
            device.push_back(Device(r));
        for (int y = 0; y < surface.image.height(); ++y)
            for (int x = 0; x < surface.image.width(); ++x) {
                if (!surface.Ink(x, y)) continue;
                bool inside = false;
                for (const gdi::IntRect& d : device)
                    inside = inside || (x >= d.left - 1 && x <= d.right && y >= d.top - 1 && y <= d.bottom);
                if (!inside) return false;
            }
        return true;
    }

    Surface surface{1700, 1400};
    CurveLoggingPort port;
    std::optional<ScoreBuilder> score;
};
