#pragma once

// A score for the clef and meter tests: the test-support score (a violin
// staff and a piano pair) on one page of two systems of four measures each,
// every preference applied, shown in a window sheet over a white surface.
// Helpers put clefs, notes and rests on a staff, count the document's
// references to its glyphs, check the whole document and run work as one
// edit step.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SignatureScore : public ScoreFixture {
protected:
    using References = std::map<std::string, int32_t>;
    static constexpr int kPerSystem = 4;
    static constexpr int kMeasureCount = 2 * kPerSystem;

    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(kPerSystem);
        ApplyAllPreferences(Doc());
        sheet = std::make_unique<WindowSheet>(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet->SetPage(score->PageAt(0));
        SetDrawContext(&port, Doc(), score->PageAt(0), sheet.get());
    }
    void TearDown() override {
        sheet.reset();
        score.reset();
        ScoreFixture::TearDown();
    }

    // The window shows the page: everything on it is drawn and filed in the sheet.
    void Show() {
        surface.Clear();
        DrawPage();
    }

    Document* Doc() const { return score->GetDocument(); }
    // Measures 0..3 lie in the first system, 4..7 in the second.
    Measure* At(int measure) const {
        return score->MeasuresOf(measure / kPerSystem).at(measure % kPerSystem);
    }
    MeasureStaff* Cell(int measure, int docStaff = 0) const {
        return score->MeasureStaffAt(At(measure), docStaff);
    }

    // A line-start clef (clef change) of the kind, with its glyph and height.
    StaticClaf* Start(int measure, uint8_t kind, int docStaff = 0) {
        return MeasureStaffMeasStaffSymRel::NewStaticClaf(
            Cell(measure, docStaff), AcquireFontSymbol(&port, Doc(), ClafKinds::GlyphName(kind)), kind, 0, 0,
            ClafKinds::Y(kind));
    }
    MovingClaf* Change(int measure, int32_t x, uint8_t kind, int docStaff = 0) {
        return MeasureStaffMeasStaffSymRel::NewMovingClaf(
            Cell(measure, docStaff), AcquireFontSymbol(&port, Doc(), ClafKinds::GlyphName(kind)), kind, 0, 80,
            x, ClafKinds::Y(kind));
    }
    // The one note of a new quarter chord at x on the step (voice 1).
    Note* NoteAt(int measure, int32_t x, int16_t step, int docStaff = 0) {
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.steps = {step};
        return score->Chord(&port, At(measure), spec)->FirstStem()->FirstNote();
    }
    // A quarter rest at x on the middle line (voice 1).
    Pause* RestAt(int measure, int32_t x, int docStaff = 0) {
        RestSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        return score->Rest(&port, At(measure), spec);
    }

    // Every glyph of the document with its count of holders.
    References Counts() const {
        References counts;
        for (FontSymbol* s = DocumentFontSymbolRel::First(Doc()); s;
             s = DocumentFontSymbolRel::Next(Doc(), s))
            counts[std::string(s->GetName())] = s->GetRefCount();
        return counts;
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
    std::unique_ptr<WindowSheet> sheet;
};
