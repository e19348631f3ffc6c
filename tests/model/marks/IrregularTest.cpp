// Tuplets: their records, the durations they scale, the valid ratios, the
// five figures and the number, hidden tuplets, bounds that cover the ink, the
// document check of ratios, and a score of tuplets saved and reloaded byte
// for byte.
#include "model/marks/Irregular.h"
#include "SpannerScore.h"
#include "edit/notes/VoiceDuration.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "support/PersistentFrameChecks.h"

#include <string>
#include <vector>

namespace {

// Builds tuplets on a small score and checks them through their records, the calls a recording
// port receives and the ink left on a surface. Tuplet() makes the chords and joins each one to the
// tuplet through a mark, and the tests then draw, measure, edit or save the result. Shape, end and
// number format are read from global settings when a tuplet is drawn or measured, so a test sets
// them before the call and can reuse one tuplet for several styles. Call logs and pixels pile up
// between drawings, so loops clear what they are about to count.
class IrregularTest : public SpannerScore {
protected:
    // The settings are globals that outlive the fixture, so a shape or switch left set by one test
    // would change the figures in the next.
    void TearDown() override {
        gNoteSymbols.tupletBracketShape = 0;
        gNoteSymbols.tupletBracketEnd = 0;
        gNoteSymbols.tupletNumberFormat = 0;
        SetPrefGreyTuplets(0);
        SetPrefNoPrintTuplets(0);
        SpannerScore::TearDown();
    }
    // A tuplet over eighths at the given x positions of a measure, marks linked in order.
    Irregular* Tuplet(int measure, std::vector<int32_t> xs, int16_t n, int16_t m,
                      uint8_t direction = Stem::kUp, std::vector<Chords*>* chords = nullptr) {
        // The ratio must be valid here: Create answers a number below 1 with nullptr, and the
        // marks below would then be linked to no tuplet.
        Irregular* tuplet = Irregular::Create(n, m);
        for (int32_t x : xs) {
            ChordSpec spec;
            spec.x = x;
            spec.value = 8;
            spec.steps = {5};
            spec.direction = direction;
            VoiceSymbol* symbol = ScoreBuilder::ChordOf(score->Chord(&port, MeasureAt(measure), spec));
            auto* mark = new MarkIrreg(symbol, MeasureAt(measure));
            // The mark is the only join between symbol and tuplet, so it needs both links: this
            // one to its symbol, the next to its tuplet.
            VoiceSymbolAttributeRel::Link(symbol, mark);
            MarkIrregIrregRel::Link(tuplet, mark);
            if (chords) chords->push_back(dynamic_cast<Chords*>(symbol));
        }
        return tuplet;
    }
};

TEST_F(IrregularTest, Records) {
    // The short list holds the pointer offsets and the Word entries the fields that are swapped.
    // Pointers appear in both, and a field added to the class needs its entry here: the 32-bit
    // words run from 4 to 32, followed by two 16-bit ones at 36 and 38.
    ExpectRecord({Irregular::Record,
                  "Irregular",
                  42,
                  36,
                  {4},
                  {Word32(4), Word32(8), Word32(12), Word32(16), Word32(20), Word32(24), Word32(28),
                   Word32(32), Word16(36), Word16(38)},
                  {0}});
    ExpectRecord({MarkIrreg::Record,
                  "MarkIrreg",
                  36,
                  35,
                  {4, 8, 20, 24, 28, 32},
                  {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28), Word32(32)},
                  {0}});
}

TEST_F(IrregularTest, TupletsScaleTheDurationsOfTheirSymbolsAndOnlyValidRatiosAreMade) {
    struct Case {
        int16_t n, m;
        double factor;
    };
    // The factor is in thousandths, 1000 * m / n: 5:4 gives 800, while 3:2 and 6:4 both give
    // 666.67. Each case has three chords, so the factor must come from the ratio and not from the
    // number of symbols.
    const Case cases[] = {{3, 2, 666.67}, {5, 4, 800.0}, {6, 4, 666.67}};
    int measure = 0;
    for (const Case& c : cases) {
        std::vector<Chords*> chords;
        Tuplet(measure++, {100, 400, 700}, c.n, c.m, Stem::kUp, &chords);
        for (Chords* chord : chords) {
            EXPECT_NEAR(chord->GetTupletFactor(), c.factor, 0.01) << c.n << ":" << c.m;
            // An eighth lasts 125, so under 3:2 it lasts 125 * 666.67 / 1000 = 83.33 and under 5:4
            // it lasts 100.
            EXPECT_NEAR(chord->GetDuration(), 125.0 * c.factor / 1000, 0.01);
        }
    }
    // Zero and negative numbers are tried on either side of the ratio, since each side has to be
    // at least 1.
    for (auto [n, m] : {std::pair{0, 2}, {3, 0}, {-3, 2}, {3, -2}})
        EXPECT_EQ(Irregular::Create(int16_t(n), int16_t(m)), nullptr) << n << ":" << m;
}

TEST_F(IrregularTest, EachStyleDrawsItsFigureAndTheNumber) {
    struct Case {
        uint8_t style;
        // Format 0 writes the numerator alone, format 1 the whole ratio.
        uint8_t format;
        // Brackets are stroked as lines, a level line and two hooks making 3, while arcs are
        // filled shapes; a gap doubles either count.
        size_t lines;
        size_t fills;
        const char* number;
    };
    const Case cases[] = {
        {Irregular::kBracketWithGap, 0, 6, 0, "3"}, // the bracket drawn twice, once each side of the gap
        {Irregular::kBracket, 1, 3, 0, "3:2"},
        {Irregular::kArcWithGap, 0, 0, 2, "3"},
        {Irregular::kArc, 0, 0, 1, "3"},
        {Irregular::kNumberOnly, 1, 0, 0, "3:2"},
        {9, 0, 0, 0, "3"}, // an unknown style: the number alone
    };
    Irregular* tuplet = Tuplet(0, {100, 450, 800}, 3, 2);
    for (const Case& c : cases) {
        gNoteSymbols.tupletBracketShape = c.style;
        gNoteSymbols.tupletNumberFormat = c.format;
        // Without both resets the counts and the ink of the previous style would be added to this
        // one's.
        port.Forget();
        surface.Clear();
        tuplet->Draw(&port, ThePage(), false);
        EXPECT_EQ(port.lines.size(), c.lines) << int(c.style);
        EXPECT_EQ(port.fills.size(), c.fills) << int(c.style);
        ASSERT_EQ(port.strings.size(), 1u) << int(c.style);
        EXPECT_EQ(port.strings[0], c.number);
        // The rectangle is compared with the ink of the drawing just made, so nothing else may be
        // drawn before this check.
        RectList rects;
        tuplet->AddBoundsToRegion(&port, ThePage(), rects, nullptr);
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_TRUE(InkInside(rects)) << "style " << int(c.style);
        // The clip is given back whole: a line drawn after it still inks.
        const int before = surface.InkCount();
        // Drawn only after the bounds check, because this line is not part of the tuplet and its
        // ink would count against the rectangle.
        port.DrawLine(100, 1300, 600, 1300);
        EXPECT_GT(surface.InkCount(), before) << "style " << int(c.style);
    }
}

TEST_F(IrregularTest, TheGappedBracketLeavesRoomForTheNumber) {
    Irregular* tuplet = Tuplet(0, {100, 450, 800}, 3, 2);
    gNoteSymbols.tupletBracketShape = Irregular::kBracketWithGap;
    Irregular::Figure figure;
    ASSERT_TRUE(tuplet->LayOut(&port, figure));
    EXPECT_GT(figure.numberWidth, 0);
    surface.Clear();
    tuplet->Draw(&port, ThePage(), false);
    // No ink on the bracket's line inside the gap, between the number and
    // the gap's ends (the number's own strokes may cross the line's height),
    // ink on both sides of it.
    const Irregular::Context& context = Irregular::Context::Current();
    const int32_t dh = DrawContextGeometry::OriginH(context.system, context.page);
    const int32_t dv = DrawContextGeometry::OriginV(context.system);
    // Takes an x in the figure's coordinates, subtracts the drawing origin and scales to device
    // pixels in place. The height is p1's for every x, which holds only for a level bracket, as
    // three equal chords give. The rows above and below are read too, so that rounding by a pixel
    // does not miss the line.
    auto inked = [&](int32_t x) {
        int32_t h = x - dh, v = figure.p1.v - dv;
        port.ScaleToDevice(h);
        port.ScaleToDevice(v);
        return surface.Ink(h, v) || surface.Ink(h, v + 1) || surface.Ink(h, v - 1);
    };
    // The gap ends 50 beyond the number on each side, so 25 is the middle of the empty stretch.
    EXPECT_FALSE(inked(figure.numberX - 25));
    EXPECT_FALSE(inked(figure.numberX + figure.numberWidth + 25));
    // The middle of the left part, from the bracket's start to the gap: with p1.h at 100 and
    // numberX at 450 it samples x = 250.
    EXPECT_TRUE(inked((figure.p1.h + figure.numberX - 50) / 2));
    EXPECT_TRUE(inked((figure.numberX + figure.numberWidth + 50 + figure.p2.h) / 2));
}

TEST_F(IrregularTest, HiddenTupletsFollowTheGreyAndDoNotPrintSwitches) {
    Irregular* tuplet = Tuplet(0, {100, 450, 800}, 3, 2);
    // A shape with strokes is needed, because the loop takes recorded lines as the sign that the
    // tuplet was drawn.
    gNoteSymbols.tupletBracketShape = Irregular::kBracket;
    tuplet->SetHidden(1);
    struct Case {
        int grey, noPrint;
        bool printing, drawn;
    };
    // On screen a hidden tuplet shows only with the grey switch on; in print it shows unless the
    // do-not-print switch is on.
    const Case cases[] = {{0, 0, false, false}, {1, 0, false, true}, {0, 0, true, true}, {0, 1, true, false}};
    for (const Case& c : cases) {
        SetPrefGreyTuplets(c.grey);
        SetPrefNoPrintTuplets(c.noPrint);
        port.Forget();
        tuplet->Draw(&port, ThePage(), c.printing);
        EXPECT_EQ(!port.lines.empty(), c.drawn) << c.grey << c.noPrint << c.printing;
    }
}

TEST_F(IrregularTest, AHiddenArcDrawnGreyIsFilledGrey) {
    Irregular* tuplet = Tuplet(0, {100, 450, 800}, 3, 2);
    gNoteSymbols.tupletBracketShape = Irregular::kArc;
    tuplet->SetHidden(1);
    SetPrefGreyTuplets(1);
    surface.Clear();
    tuplet->Draw(&port, ThePage(), false);
    ASSERT_EQ(port.fills.size(), 1u);
    // Counts inked pixels that are fully black, over the arc and the number alike. The ink count
    // is checked as well, since an empty surface would also have no black pixels.
    int black = 0;
    for (int y = 0; y < surface.image.height(); ++y)
        for (int x = 0; x < surface.image.width(); ++x)
            black += surface.Ink(x, y) && qGray(surface.image.pixel(x, y)) == 0;
    EXPECT_GT(surface.InkCount(), 0);
    EXPECT_EQ(black, 0);
}

TEST_F(IrregularTest, TheDocumentCheckRefusesARatioBelowOne) {
    Irregular* tuplet = Tuplet(0, {100, 450, 800}, 3, 2);
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
    // The fields are written directly because Create refuses such a ratio; only a damaged document
    // could hold one.
    tuplet->_n = 0;
    EXPECT_STREQ(DocumentCheck::FirstFault(Pool()), "a tuplet whose ratio has a number below 1");
    // The numerator is made valid again first, so that the fault found next can come only from the
    // denominator.
    tuplet->_n = 3;
    tuplet->_m = -2;
    EXPECT_STREQ(DocumentCheck::FirstFault(Pool()), "a tuplet whose ratio has a number below 1");
    tuplet->_m = 2;
}

TEST_F(IrregularTest, WithTheEndTowardTheNextSymbolTheBracketReachesThreeQuartersOfTheLastSymbolsShare) {
    std::vector<Chords*> chords;
    Irregular* tuplet = Tuplet(0, {100, 400, 700}, 3, 2, Stem::kUp, &chords);
    gNoteSymbols.tupletBracketEnd = 0;
    Point own{};
    ASSERT_TRUE(tuplet->LastPoint(&port, own));
    gNoteSymbols.tupletBracketEnd = Irregular::kEndTowardNext;
    Point toward{};
    ASSERT_TRUE(tuplet->LastPoint(&port, toward));
    // The share must be positive, or the expected distance below would be zero and prove nothing.
    const int32_t share = VoiceSymbolWidth(chords.back());
    ASSERT_GT(share, 0);
    EXPECT_GT(toward.h, own.h);
    EXPECT_EQ(toward.v, own.v);
    // Three quarters of the share (thousandths of the measure's usable width)
    // to the right of the stem, where the own end stands half a line space
    // right of the up stem.
    const int32_t usable = MeasureAt(0)->GetWidth() - MeasureHeaderWidths::Header(&port, MeasureAt(0), 100);
    ASSERT_GT(usable, 0);
    // Taking half a line space off the own end gives the stem's x. With a share of 300 and a
    // usable width of 2000, the bracket reaches 2000 * 225 / 1000 = 450 past it; the tolerance of
    // 1 absorbs integer rounding.
    EXPECT_NEAR(toward.h - (own.h - kLineSpace / 2), usable * (3 * share / 4) / 1000, 1);
}

TEST_F(IrregularTest, ACrossStaffChordAtTheEndOfATupletAcrossVoicesGetsItsBracketAtItsStemsEnd) {
    // Two eighths on the violin, then a chord of the piano's upper staff whose
    // stem also carries a violin note: the stem's end hangs from the violin.
    Irregular* tuplet = Irregular::Create(3, 2);
    std::vector<Stem*> stems;
    for (int i = 0; i < 3; ++i) {
        ChordSpec spec;
        spec.x = 100 + 300 * i;
        spec.value = 8;
        spec.steps = {5};
        spec.direction = Stem::kUp;
        // Only the last chord belongs to the other staff, which makes the tuplet span two voices;
        // Tuplet() cannot build this, as it leaves the staff at its default.
        if (i == 2) {
            spec.docStaff = 1;
            spec.crossStaff = 0;
            spec.crossSteps = {3};
        }
        ChordSymbol* chordSymbol = score->Chord(&port, MeasureAt(0), spec);
        VoiceSymbol* symbol = ScoreBuilder::ChordOf(chordSymbol);
        auto* mark = new MarkIrreg(symbol, MeasureAt(0));
        VoiceSymbolAttributeRel::Link(symbol, mark);
        MarkIrregIrregRel::Link(tuplet, mark);
        stems.push_back(chordSymbol->FirstStem());
    }
    // These two conditions are what the case depends on: without them the comparison below would
    // pass on an ordinary tuplet.
    ASSERT_TRUE(tuplet->SpansVoices());
    ASSERT_EQ(stems[2]->GetEndStaff(), score->StaffAt(0, 0));
    Point first{}, last{};
    ASSERT_TRUE(tuplet->FirstPoint(&port, first));
    ASSERT_TRUE(tuplet->LastPoint(&port, last));
    // Both ends stand as far above their stem's end.
    const int32_t violinTop = score->StaffAt(0, 0)->GetTop();
    // The staff top cancels out, leaving the distance from each stem's end to its bracket point:
    // stem ends at 200 and 260 require points that are also 60 apart.
    EXPECT_EQ(last.v - (stems[2]->GetEndPageY(&port) - violinTop),
              first.v - (stems[0]->GetEndPageY(&port) - violinTop));
}

TEST_F(IrregularTest, CopiesAndSettersKeepTheStoredValues) {
    Irregular* tuplet = Tuplet(0, {100, 450, 800}, 5, 4);
    // One edit encloses all the setters, so a single Undo reverts them together; the tuplet was
    // made before it and stays.
    Manager().BeginEdit();
    tuplet->SetStartOffset(10, -200);
    tuplet->SetEndOffset(-10, 300);
    tuplet->SetStartHook(500);
    tuplet->SetEndHook(-500);
    // 0x100 has a low byte of 0, so the tuplet stays visible although the argument is not zero.
    tuplet->SetHidden(0x100); // only the low byte counts
    Manager().EndEdit();
    EXPECT_FALSE(tuplet->IsHidden());
    // A clone takes the ratio, offsets and hooks but no marks, so it belongs to no symbols and the
    // test deletes it itself.
    Irregular* copy = tuplet->Clone();
    EXPECT_EQ(copy->GetStartOffset(), (Point{10, -200}));
    EXPECT_EQ(copy->GetEndHook(), -500);
    EXPECT_EQ(copy->GetNumerator(), 5);
    EXPECT_TRUE(copy->HasNoMarks());
    delete copy;
    EXPECT_FALSE(tuplet->HasNoMarks());
    EXPECT_FALSE(tuplet->SpansVoices());
    Manager().Undo();
    EXPECT_EQ(tuplet->GetStartOffset(), (Point{0, 0}));
    // An untouched hook is 1000, not 0, and Undo has to bring that value back.
    EXPECT_EQ(tuplet->GetEndHook(), 1000);
}

TEST_F(IrregularTest, AScoreOfTupletsIsSavedAndReloadedByteForByte) {
    // The two tuplets differ in visibility, ratio, number of marks and stem direction, so the
    // saved bytes cover more than default values.
    Tuplet(0, {100, 450, 800}, 3, 2)->SetHidden(1);
    Tuplet(1, {100, 300, 500, 700, 900}, 5, 4, Stem::kDown);
    const std::vector<uint8_t> saved = SaveBytes();
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    // Saving the reloaded score exposes a field that was lost or changed on the way, even if the
    // load itself succeeded.
    EXPECT_EQ(SaveBytes(), saved);
}

} // namespace
