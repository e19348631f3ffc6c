/*
 * Adds two beamed eighths to the score, marks the whole first system and checks what the beam
 * selection builders find there: beam markers, stems and rests as beam symbols, and cross-staff
 * beams. SetUp makes the marked area the port's selection and then reads it into the global
 * EditRange, from which the builders work. A test that marks another area must therefore set the
 * range again before it selects.
 */
#include "edit/BeamSelections.h"

#include "display/RecordElement.h"
#include "display/SelectionIterator.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BeamSelectionsTest : public ClickWindowTest {
protected:
    void SetUp() override {
        ClickWindowTest::SetUp();
        GraphicPort* port = window->GetPort();
        Measure* second = score->MeasuresOf(0).at(1);
        for (int32_t x : {300, 700}) {
            ChordSpec eighth;
            eighth.docStaff = 1;
            eighth.x = x;
            eighth.value = 8;
            ChordSymbol* chord = score->Chord(port, second, eighth);
            // Next on a new cursor gives the chord's first stem, the one the beam is laid over and
            // the tests compare with.
            stems.push_back(Children<ChordSymbolStemRel>(chord).Next());
        }
        beam = score->BeamOver(port, {stems[0], stems[1]}, BeamSpec{});
        // The new chords and their beam have to be drawn before the selections look for them.
        window->Redraw();
        // The whole first system marked.
        System* first = score->SystemAt(0, 0);
        WRegion* region = port->NewRegion();
        // The area spans the page's width and starts 200 above the system's top, so that symbols
        // standing above it are marked too.
        Point topLeft{0, first->GetTop() - 200}, bottomRight{Document::_pageWidth, first->GetBottom()};
        port->RectRegion(region, &topLeft, &bottomRight);
        // The order matters: the range takes the area that is the port's selection at the moment
        // it is set, and the flush keeps objects cached earlier out of the first selection.
        port->SetSelection(region);
        DrawnObjectCache::Flush();
        EditRange::SetToCurrentPage(window.get());
    }
    void TearDown() override {
        // The range points to the window, its port and its region, so it is reset before the base
        // class takes the window down.
        EditRange::Reset();
        DrawnObjectCache::Flush();
        ClickWindowTest::TearDown();
    }
    std::vector<Stem*> stems;
    Beam* beam = nullptr;
    const DocStaffCrd open{nullptr, nullptr};
};

} // namespace

TEST_F(BeamSelectionsTest, TheMarkersOfTheMarkedChordsOfOneVoice) {
    // A coordinate without document or staff does not hold the search to one staff: the beam on
    // staff 1 is still found.
    DocStaffCrd work(nullptr, nullptr);
    Selection markers = SelectBeamMarkers(work, 1);
    std::vector<Beam*> beams;
    for (ListElem* e : SelectionIterator(markers))
        beams.push_back(BeamBeamMarkerRel::GetBeam(static_cast<BeamMarker*>(e->GetObject())));
    // The beam comes once for each of its two chords, since the selection lists markers and does
    // not merge those of one beam.
    EXPECT_EQ(beams, (std::vector<Beam*>{beam, beam}));
    EXPECT_FALSE(SelectBeamMarkers(work, 2).IsNotEmpty());
}

TEST_F(BeamSelectionsTest, BeamSymbolsAreTheStemsOfTheChordsFirstNotes) {
    const DocStaffCrd treble(score->GetDocument(), score->DocStaffAt(1));
    // Both builders must give the same symbols here, so one set of checks serves them.
    for (Selection selection : {SelectBeamSymbols(treble, 1), SelectStaffBeamSymbols(treble, 1)}) {
        std::vector<BeamSymbol*> symbols;
        for (ListElem* e : SelectionIterator(selection)) {
            const BeamSymbolRecord* record = static_cast<BeamSymbolElement*>(e)->Get();
            symbols.push_back(record->beamSymbol);
            EXPECT_NE(record->chord, nullptr);
        }
        // The treble chord of the first measure, then the two beamed ones.
        ASSERT_EQ(symbols.size(), 3u);
        // The chord of the first measure takes place 0, so the stems of the eighths at 300 and 700
        // follow at 1 and 2.
        EXPECT_EQ(symbols[1], stems[0]);
        EXPECT_EQ(symbols[2], stems[1]);
    }
    // An ordinary beam is no cross-staff beam.
    EXPECT_FALSE(SelectCrossBeams(open, 1).IsNotEmpty());
}

TEST_F(BeamSelectionsTest, AMarkedRestIsTakenByItsPageBoundsAndGivesNoChord) {
    const DocStaffCrd violin(score->GetDocument(), score->DocStaffAt(0));
    // Selects anew on each call and so sees the range set last. A record without a chord is how a
    // rest is told from a stem.
    auto restsOf = [&] {
        std::vector<BeamSymbol*> rests;
        Selection selection = SelectStaffBeamSymbols(violin, 1);
        for (ListElem* e : SelectionIterator(selection)) {
            const BeamSymbolRecord* record = static_cast<BeamSymbolElement*>(e)->Get();
            if (!record->chord) rests.push_back(record->beamSymbol);
        }
        return rests;
    };
    // The whole first system is marked: the violin rest is found as itself.
    EXPECT_EQ(restsOf(), std::vector<BeamSymbol*>{violinRest});
    // Only the area around the rest's drawing: still found.
    GraphicPort* port = window->GetPort();
    const Rect bounds = violinRest->GetPageBounds(port);
    WRegion* around = port->NewRegion();
    Point topLeft{bounds.left, bounds.top}, bottomRight{bounds.right, bounds.bottom};
    port->RectRegion(around, &topLeft, &bottomRight);
    // The old area is deleted before the new one takes its place, and the range is set again
    // because it still names the old one.
    window->GetPort()->DeleteSelection();
    port->SetSelection(around);
    EditRange::SetToCurrentPage(window.get());
    EXPECT_EQ(restsOf(), std::vector<BeamSymbol*>{violinRest});
    // An area beside it, right of the rest on the same rows: not found.
    WRegion* beside = port->NewRegion();
    // With a right bound of 800 this strip runs from 805 to 810 on the rest's own rows, so a test
    // of the rows alone would wrongly find the rest.
    Point besideTop{bounds.right + 5, bounds.top}, besideBottom{bounds.right + 10, bounds.bottom};
    port->RectRegion(beside, &besideTop, &besideBottom);
    window->GetPort()->DeleteSelection();
    port->SetSelection(beside);
    EditRange::SetToCurrentPage(window.get());
    EXPECT_TRUE(restsOf().empty());
}
