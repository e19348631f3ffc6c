/*
 * Checks that a point in the window leads back to the object drawn there. Most tests take the
 * middle of a drawn object, pass it to the sheet's hit test or to one of the finder functions, and
 * compare the answer with the model object they know. The finders also fill a coordinate passed to
 * them, so the tests read the path to the object (system, page, document) from it after the call.
 * The stem and clef finders work relative to the system, so their tests subtract the system's top,
 * and for clefs the page's left margin, first. The last test only measures text.
 */
#include "edit/SymbolAtPoint.h"

#include "display/WindowSheet.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Claf.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/ClafCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/PauseCrd.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "support/ClickWindow.h"

#include <gtest/gtest.h>

namespace {

// All parts of the path start as null, so whatever a test reads from the coordinate later was put
// there by the finder or by the test itself.
GenericNoteCrd EmptyNote() {
    return GenericNoteCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr);
}

class SymbolAtPointTest : public ClickWindowTest {
protected:
    // Gives the first stem only; a chord symbol with further stems would need the whole iteration.
    Stem* StemOf(ChordSymbol* chordSymbol) { return Children<ChordSymbolStemRel>(chordSymbol).Next(); }
};

} // namespace

TEST_F(SymbolAtPointTest, EachKindOfDrawnObjectIsHitUnderItsMiddle) {
    WindowSheet* sheet = window->GetSheet();
    // The casts give the list one common element type. The chords and the rest are of different
    // classes, and a braced list of mixed pointers could not be deduced.
    for (DrawPatch* object : {static_cast<DrawPatch*>(violinChord), static_cast<DrawPatch*>(violinRest),
                              static_cast<DrawPatch*>(trebleChord), static_cast<DrawPatch*>(voice2Chord)}) {
        const Point middle = MiddleOf(object);
        EXPECT_EQ(sheet->HitTest(middle.h, middle.v, nullptr), object);
    }
    // Far outside every staff nothing is hit.
    EXPECT_EQ(sheet->HitTest(100, 100, nullptr), nullptr);
}

TEST_F(SymbolAtPointTest, TheVoiceFilterOfTheSheetHidesTheOtherVoices) {
    WindowSheet* sheet = window->GetSheet();
    const Point middle = MiddleOf(voice2Chord);
    // The point stays the same for both calls and only the current voice changes, so the filter
    // alone decides between a miss and a hit.
    sheet->SetCurrentVoice(1);
    EXPECT_EQ(sheet->HitTest(middle.h, middle.v, nullptr), nullptr);
    sheet->SetCurrentVoice(2);
    EXPECT_EQ(sheet->HitTest(middle.h, middle.v, nullptr), voice2Chord);
}

TEST_F(SymbolAtPointTest, ANoteIsFoundWithinAQuarterLineSpaceOfItsHead) {
    const Point middle = MiddleOf(violinChord);
    GenericNoteCrd probe = EmptyNote();
    // Step 3 of the violin staff: the head's y from the model.
    Stem* stem = StemOf(violinChord);
    GenericNote* low = Children<StemNoteRel>(stem).Next();
    GenericNoteCrd known = EmptyNote();
    // The head's height is worked out from the note and its system alone; the rest of the path
    // stays null here.
    known.SetGenericNote(low);
    known.SetSystem(score->SystemAt(0, 0));
    const int32_t head = NoteHeadY(known);
    const int32_t quarter = ScoreBuilder::kLineSpace / 4;
    // One unit inside the limit. The probe held nothing before the call, so the stem, chord
    // symbol, system, document and voice checked below all come from the finder.
    FindNoteAt(window->GetSheet(), middle.h, head + quarter - 1, probe);
    ASSERT_NE(probe.GetGenericNote(), nullptr);
    EXPECT_EQ(probe.GetStem(), stem);
    EXPECT_EQ(probe.GetChordSymbol(), violinChord);
    EXPECT_EQ(probe.GetSystem(), score->SystemAt(0, 0));
    EXPECT_EQ(probe.document, score->GetDocument());
    EXPECT_NE(probe.GetVoice(), nullptr);
    // On the quarter's edge (strict test) nothing is found.
    GenericNoteCrd edge = EmptyNote();
    FindNoteAt(window->GetSheet(), middle.h, head + quarter, edge);
    EXPECT_EQ(edge.GetGenericNote(), nullptr);
    // The chord-note finder accepts half a line space.
    GenericNoteCrd chordNote = EmptyNote();
    // Ten units beyond the edge that FindNoteAt has just refused, so the two finders must keep
    // different reaches.
    EXPECT_TRUE(FindChordNoteAt(violinChord, head + quarter + 10, chordNote));
    EXPECT_EQ(chordNote.GetGenericNote(), low);
    // The coordinate is reused on purpose: it still names the low note from the hit above, so null
    // afterwards shows that a miss clears it.
    EXPECT_FALSE(FindChordNoteAt(violinChord, head + 2 * ScoreBuilder::kLineSpace + 60, chordNote));
    EXPECT_EQ(chordNote.GetGenericNote(), nullptr);
}

TEST_F(SymbolAtPointTest, ARestIsFoundWithItsWholePath) {
    const Point middle = MiddleOf(violinRest);
    PauseCrd rest(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    FindRestAt(window->GetSheet(), middle.h, middle.v, rest);
    EXPECT_EQ(rest.GetVoiceSymbol(), violinRest);
    EXPECT_EQ(rest.GetMeasure(), score->MeasuresOf(0).at(0));
    EXPECT_EQ(rest.GetPage(), score->PageAt(0));
    EXPECT_EQ(rest.document, score->GetDocument());
    // A fresh coordinate, so that the rest found above cannot be mistaken for a result of this
    // call.
    PauseCrd none(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    FindRestAt(window->GetSheet(), 100, 100, none);
    EXPECT_EQ(none.GetVoiceSymbol(), nullptr);
}

TEST_F(SymbolAtPointTest, AStemIsFoundOnlyInItsVoiceAndStaff) {
    System* system = score->SystemAt(0, 0);
    Page* page = score->PageAt(0);
    Stem* stem = StemOf(violinChord);
    const Point middle = MiddleOf(violinChord);
    // The lambda keeps its coordinate to itself. FindStemAtPoint writes into the coordinate it
    // gets, so each search below starts from a new one as well.
    const Rect bounds = [&] {
        StemCrd crd(score->GetDocument(), page, system, score->MeasuresOf(0).at(0), nullptr, nullptr);
        return stem->GetBounds(window->GetPort(), crd);
    }();
    // Taken from the stem's own bounds, as the middle of the whole chord need not lie on the stem.
    // Bounds of 10 to 14 give 12; bounds only one unit wide, 10 to 11, would give 10, the left
    // edge, which must miss.
    const int32_t x = (bounds.left + bounds.right) / 2;
    const int32_t y = middle.v - system->GetTop();
    // The second row repeats the hit in the wrong voice, and the last two stand exactly on the
    // left and right edges, which do not count as inside.
    struct Case {
        int16_t voice;
        int32_t x;
        bool found;
    } cases[] = {{1, x, true}, {2, x, false}, {1, bounds.left, false}, {1, bounds.right, false}};
    for (const Case& c : cases) {
        StemCrd crd(score->GetDocument(), page, system, score->MeasuresOf(0).at(0), nullptr, nullptr);
        Stem* found = FindStemAtPoint(window->GetPort(), crd, c.x, y, c.voice);
        EXPECT_EQ(found, c.found ? stem : nullptr) << c.voice << " " << c.x;
        // Holds for misses too: the coordinate then has no stem, just as the function returns
        // null.
        EXPECT_EQ(crd.GetStem(), found);
    }
    // Under the treble staff the violin stem's notes are on another staff.
    StemCrd crd(score->GetDocument(), page, system, score->MeasuresOf(0).at(0), nullptr, nullptr);
    // Voice and x are those of the successful case; only the height moves to the other staff.
    EXPECT_EQ(FindStemAtPoint(window->GetPort(), crd, x, ScoreBuilder::kTrebleTop + 200, 1), nullptr);
}

TEST_F(SymbolAtPointTest, FindSymbolAtPointFindsNothing) {
    MeasureStaffCrd crd(score->GetDocument(), nullptr, score->PageAt(0), score->SystemAt(0, 0), nullptr,
                        nullptr, nullptr);
    EXPECT_EQ(FindSymbolAtPoint(crd, 4000, 300), nullptr);
}

TEST_F(SymbolAtPointTest, AClefIsFoundInsideItsGlyphBox) {
    System* system = score->SystemAt(0, 0);
    Page* page = score->PageAt(0);
    MeasureStaff* measureStaff = score->MeasureStaffAt(score->MeasuresOf(0).at(1), 0);
    // A treble clef change in the middle of the second measure, drawn.
    constexpr int kTreble = 1;
    Claf* clef = MeasureStaffMeasStaffSymRel::NewMovingClaf(
        measureStaff,
        AcquireFontSymbol(window->GetPort(), score->GetDocument(), ClafKinds::GlyphName(kTreble)), kTreble, 0,
        80, 500, ClafKinds::Y(kTreble));
    window->Redraw();
    const Point middle = MiddleOf(clef);
    const SystemCrd crd(score->GetDocument(), page, system);
    ClafCrd found;
    // The middle is a window point, so the left margin and the system's top are taken off before
    // the search.
    EXPECT_EQ(FindClefAt(window->GetPort(), crd, found, middle.h - page->GetLeftMargin(),
                         middle.v - system->GetTop()),
              clef);
    EXPECT_EQ(found.GetMeasureStaff(), measureStaff);
    // Far right in the measure there is none.
    ClafCrd none;
    // The height is still that of the clef, so only the horizontal distance can rule it out.
    EXPECT_EQ(FindClefAt(window->GetPort(), crd, none, 5900, middle.v - system->GetTop()), nullptr);
}

TEST_F(SymbolAtPointTest, AClefChangeInAMeasureWithoutUsableWidthIsFoundWhereItIsDrawn) {
    System* system = score->SystemAt(0, 0);
    Page* page = score->PageAt(0);
    Measure* last = score->MeasuresOf(0).at(1);
    MeasureStaff* measureStaff = score->MeasureStaffAt(last, 0);
    constexpr int kTreble = 1;
    Claf* clef = MeasureStaffMeasStaffSymRel::NewMovingClaf(
        measureStaff,
        AcquireFontSymbol(window->GetPort(), score->GetDocument(), ClafKinds::GlyphName(kTreble)), kTreble, 0,
        80, 500, ClafKinds::Y(kTreble));
    // The system's last measure squeezed to its header: the clef is drawn
    // right after the header.
    const int32_t header =
        MeasureHeaderWidth(window->GetPort(), last, measureStaff->GetStaff()->GetLineSpace());
    // The measure becomes exactly as wide as its header. With a left edge of 3000 and a header of
    // 500 the right edge is 3500, which leaves no width in which to place the clef by its
    // position.
    last->SetRight(last->GetLeft() + header);
    window->Redraw();
    const Point middle = MiddleOf(clef);
    // A middle at 0 would suggest that the clef had not been placed, and the search below would
    // then prove nothing.
    ASSERT_NE(middle.h, 0);
    const SystemCrd crd(score->GetDocument(), page, system);
    ClafCrd found;
    EXPECT_EQ(FindClefAt(window->GetPort(), crd, found, middle.h - page->GetLeftMargin(),
                         middle.v - system->GetTop()),
              clef);
}

TEST_F(SymbolAtPointTest, ATextBlockIsAsWideAsItsWidestLine) {
    GraphicPort* port = window->GetPort();
    const Rect one = MeasureTextBlock(port, 100, "Allegro", nullptr);
    EXPECT_EQ(one.right, port->StringWidth("Allegro"));
    EXPECT_EQ(one.bottom, port->StringAscent("Allegro"));
    // The carriage return separates the lines, and the longer second line must set the width.
    const Rect two = MeasureTextBlock(port, 100, "Alla\rAllegro vivace", nullptr);
    EXPECT_EQ(two.left, 0);
    EXPECT_EQ(two.right, port->StringWidth("Allegro vivace"));
    // The 100 passed in is added between lines, not after each one. With an ascent of 30, one line
    // is 30 high and two are 2 × 30 + 100 = 160.
    EXPECT_EQ(two.bottom, 2 * port->StringAscent("Alla\rAllegro vivace") + 100);
}
