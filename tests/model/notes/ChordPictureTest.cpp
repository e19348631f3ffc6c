// Chords drawn on a real surface with the music fonts: every pixel a chord
// paints lies inside the bounds it reports (so that the window sheet repaints
// all of it), hidden parts included, and a click hits a chord on its heads only.
#include "ChordFixture.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/document/Page.h"
#include "model/structure/preferences/ProgramSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// Bounds are measured at zoom 416 and scaled; glyph edges may round by a pixel or two.
constexpr int kChordPictureTestTolerance = 2;

class ChordPictureTest : public ChordFixture {
protected:
    void TearDown() override {
        SetPrefGreyNotes(0);
        SetPrefGreyStems(0);
        SetPrefNoPrintNotes(0);
        SetPrefNoPrintStems(0);
        ChordFixture::TearDown();
    }
    // The chord drawn alone leaves ink, all of it inside its bounds.
    void ExpectInkInsideBounds(ChordSymbol* chordSymbol, const std::string& what) {
        DrawAlone(chordSymbol);
        Rect r;
        chordSymbol->GetBounds(r, &port);
        const gdi::IntRect ink = surface.InkBounds();
        std::ostringstream bounds;
        bounds << "bounds {" << Device(r.left) << ", " << Device(r.top) << ", " << Device(r.right) << ", "
               << Device(r.bottom) << "}, ink {" << ink.left << ", " << ink.top << ", " << ink.right << ", "
               << ink.bottom << "}";
        EXPECT_GT(surface.InkCount(), 0) << what;
        EXPECT_TRUE(ink.left >= Device(r.left) - kChordPictureTestTolerance &&
                    ink.top >= Device(r.top) - kChordPictureTestTolerance &&
                    ink.right <= Device(r.right) + kChordPictureTestTolerance &&
                    ink.bottom <= Device(r.bottom) + kChordPictureTestTolerance)
            << what << ": " << bounds.str();
    }
};

TEST_F(ChordPictureTest, EveryValueAndDirectionPaintsInsideItsBounds) {
    const uint8_t values[] = {11, 1, 2, 4, 8, 16, 32, 64, 128};
    const std::vector<int16_t> chords[] = {{5}, {4, 5}, {-3, 0, 2}, {11, 12, 15}, {1, 2, 3, 9}};
    int count = 0;
    for (uint8_t value : values)
        for (const std::vector<int16_t>& steps : chords)
            for (uint8_t direction : {Stem::kUp, Stem::kDown})
                for (bool grace : {false, true}) {
                    ChordSpec spec;
                    spec.value = value;
                    spec.steps = steps;
                    spec.direction = direction;
                    spec.grace = grace;
                    spec.slash = grace;
                    spec.x = 100 * (count % 9);
                    ChordSymbol* chordSymbol = Chord(spec, count++ / 9 % kMeasures);
                    std::ostringstream what;
                    what << "value " << int(value) << ", first step " << steps[0] << ", direction "
                         << int(direction) << (grace ? ", grace" : "");
                    ExpectInkInsideBounds(chordSymbol, what.str());
                }
}

TEST_F(ChordPictureTest, HiddenStemsAndNotesDrawnGreyStayInsideTheBounds) {
    SetPrefGreyNotes(1);
    SetPrefGreyStems(1);
    ChordSpec spec;
    spec.value = 16;
    spec.steps = {13, 14};
    spec.direction = Stem::kUpHidden;
    ChordSymbol* chordSymbol = Chord(spec);
    ExpectInkInsideBounds(chordSymbol, "hidden stem");
    const int inkWithStem = surface.InkCount();
    SetPrefGreyStems(0);
    DrawAlone(chordSymbol);
    EXPECT_LT(surface.InkCount(), inkWithStem); // the hidden stem and its flag are gone
    EXPECT_GT(surface.InkCount(), 0);           // the heads stay
}

TEST_F(ChordPictureTest, HiddenPartsArePrintedBlackUnlessTheirDoNotPrintSwitchIsOn) {
    SetPrefNoPrintStems(0);
    SetPrefNoPrintNotes(0);
    ChordSpec spec;
    spec.value = 8;
    spec.direction = Stem::kUpHidden;
    ChordSymbol* chordSymbol = Chord(spec);
    chordSymbol->FirstStem()->FirstNote()->SetHidden(1);
    auto printedInk = [&] {
        surface.Clear();
        chordSymbol->Draw(&port, score->PageAt(0), true);
        return surface.InkCount();
    };
    const int whole = printedInk();
    EXPECT_GT(whole, 0);
    SetPrefNoPrintStems(1);
    const int withoutStem = printedInk();
    EXPECT_LT(withoutStem, whole);
    EXPECT_GT(withoutStem, 0);
    SetPrefNoPrintNotes(1);
    EXPECT_EQ(printedInk(), 0);
    // On screen, with both grey switches off, nothing of it shows.
    SetPrefNoPrintStems(0);
    SetPrefNoPrintNotes(0);
    DrawAlone(chordSymbol);
    EXPECT_EQ(surface.InkCount(), 0);
}

TEST_F(ChordPictureTest, AClickOnAHeadHitsTheChordAClickOnTheStemOrFlagDoesNot) {
    ChordSpec spec;
    spec.value = 8;
    spec.steps = {3, 4};
    ChordSymbol* chordSymbol = Chord(spec);
    Page* page = score->PageAt(0);
    Stem* stem = chordSymbol->FirstStem();
    MeasureSymbol::SetDrawContext(chordSymbol, &port);
    const MeasureSymbolContext& c = MeasureSymbolContext::Current();
    // System coordinates to page units, as the chord's drawing origin has them.
    const int32_t dx = TheSystem()->GetLeft() - page->GetLeftMargin();
    const int32_t dy = -TheSystem()->GetTop();
    int32_t leftmost = 0;
    int32_t middleY = 0;
    for (Note* note : {stem->FirstNote(), stem->LastNote()}) {
        const Point at = note->GetHeadPosition(&port, stem, StaffOf(0), c.measureLeft, true);
        const Rect head =
            note->GetHeadBounds(&port, at.h, at.v, kLineSpace, c.measureLeft, c.measureWidth, c.headerWidth);
        const int32_t x = (head.left + head.right) / 2 - dx, y = (head.top + head.bottom) / 2 - dy;
        EXPECT_TRUE(chordSymbol->HitTest(&port, page, x, y)) << "step " << note->GetStep();
        leftmost = note == stem->FirstNote() ? head.left : std::min(leftmost, head.left);
        middleY = y;
    }
    // The heads' left edge itself does not hit.
    EXPECT_FALSE(chordSymbol->HitTest(&port, page, leftmost - dx, middleY));
    EXPECT_TRUE(chordSymbol->HitTest(&port, page, leftmost - dx + 1, middleY));
    const Point origin = stem->ComputeOrigin(&port);
    const int32_t stemX =
        DrawPatch::MeasurePageX(c.measureLeft, c.measureWidth, c.headerWidth, origin.h) - dx;
    const int32_t endY = origin.v + StaffOf(0)->GetTop() - dy;
    EXPECT_FALSE(chordSymbol->HitTest(&port, page, stemX, endY + kLineSpace / 2));              // the stem
    EXPECT_FALSE(chordSymbol->HitTest(&port, page, stemX + kLineSpace / 2, endY + kLineSpace)); // the flag
}

} // namespace
