#pragma once

// A score window over a real score for the handle tests: two pages of one
// system each, three staves (violin, treble, bass), two measures a system,
// page 1 shown on a window surface at zoom 400 (a handle keeps its 4 to 5
// pixels at every zoom: 25 page units here). Helpers make the coordinates of the score's objects and
// handles shown as the showing commands show them.
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/handles/ControlPoint.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/StaffCrd.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "store/TrackedAllocation.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>

class HandleWindow : public ScoreFixture {
protected:
    // A window whose client area is the surface.
    class TestWindow : public WindowZuna {
    protected:
        gdi::IntRect ClientRect() const override { return {0, 0, 2400, 1000}; }
    };

    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        Document::_pageWidth = 12180;
        Document::_pageHeight = 17850;
        window = std::make_unique<TestWindow>();
        MemoryManager::ResumeRecording();
        port()->_zoomRatio = 400;
        port()->SetHDC(&surface.dc);
        score = std::make_unique<ScoreBuilder>();
        score->Pages({1, 1}).Preferences(port()).Staves(port()).Measures(2);
        window->SetDocument(score->GetDocument());
        window->SetPage(score->PageAt(0));
        window->Redraw();
    }
    void TearDown() override {
        window.reset();
        score.reset();
        ScoreFixture::TearDown();
    }

    WinPort* port() const { return window->GetPort(); }
    WindowSheet* sheet() const { return window->GetSheet(); }
    Document* doc() const { return score->GetDocument(); }
    // The score's system s (0 on page 1, 1 on page 2).
    System* system(int s) const { return score->Systems().at(s); }
    Page* pageOf(int s) const { return score->PageAt(s); }
    Measure* measure(int s, int m) const { return score->MeasuresOf(s).at(m); }

    SystemCrd SystemAt(int s) const { return SystemCrd(doc(), pageOf(s), system(s)); }
    StaffCrd StaffAt(int s, int docStaff) const {
        return StaffCrd(doc(), pageOf(s), system(s), score->DocStaffAt(docStaff),
                        score->StaffAt(s, docStaff));
    }
    MeasureStaffCrd MeasureStaffAt(int s, int m, int docStaff) const {
        return MeasureStaffCrd(doc(), score->DocStaffAt(docStaff), pageOf(s), system(s), measure(s, m),
                               score->StaffAt(s, docStaff), score->MeasureStaffAt(measure(s, m), docStaff));
    }
    static Stem* StemOf(ChordSymbol* chordSymbol) {
        for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
            return stem;
        return nullptr;
    }
    StemCrd StemAt(int s, int m, ChordSymbol* chordSymbol) const {
        return StemCrd(doc(), pageOf(s), system(s), measure(s, m), chordSymbol, StemOf(chordSymbol));
    }

    // The device pixel of a page point on the surface.
    gdi::IntPoint Pixel(int32_t h, int32_t v) const {
        port()->ScaleToDevice(h);
        port()->ScaleToDevice(v);
        return {h, v};
    }
    // The top-left pixel of a handle's drawn square (on its outline), and its middle.
    gdi::IntPoint Corner(ControlPoint* handle) const {
        const Rect square = handle->DrawnSquare(port());
        return Pixel(handle->OriginX() + square.left, handle->OriginY() + square.top);
    }
    gdi::IntPoint Middle(ControlPoint* handle) const {
        const Rect square = handle->DrawnSquare(port());
        return Pixel(handle->OriginX() + (square.left + square.right) / 2,
                     handle->OriginY() + (square.top + square.bottom) / 2);
    }
    bool Ink(gdi::IntPoint p) const { return surface.Ink(p.x, p.y); }

    std::unique_ptr<TestWindow> window;
    Surface surface{2400, 1000};
    std::unique_ptr<ScoreBuilder> score;
};
