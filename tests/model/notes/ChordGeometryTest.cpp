// Where a chord's parts stand: heads on their sides of the stem, the stem's
// direction, origin and length, flags of every value on either side, ledger
// lines above and below the staff and the stroke of a slashed grace chord.
#include "ChordFixture.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Flag.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class ChordGeometryTest : public ChordFixture {
protected:
    std::vector<Note*> NotesOf(Stem* stem) {
        std::vector<Note*> notes;
        for (GenericNote* note : Children<StemNoteRel>(stem))
            notes.push_back(dynamic_cast<Note*>(note));
        return notes;
    }
    std::vector<int> StepsOf(Stem* stem) {
        std::vector<int> steps;
        for (Note* note : NotesOf(stem))
            steps.push_back(note->GetStep());
        return steps;
    }
    std::vector<int> SidesOf(Stem* stem) {
        std::vector<int> sides;
        for (Note* note : NotesOf(stem))
            sides.push_back(note->GetSide());
        return sides;
    }
    Flag* FlagOf(Stem* stem) {
        TypedCursor<RelationWalk<BeamSymbolAttributeRel>> attributes(stem);
        return dynamic_cast<Flag*>(attributes.Next());
    }
    // The page x of a stored x in the first measure, as the chord's context has it.
    int32_t PageX(ChordSymbol* chordSymbol, int32_t stored) {
        MeasureSymbol::SetDrawContext(chordSymbol, &port);
        const MeasureSymbolContext& c = MeasureSymbolContext::Current();
        return DrawPatch::MeasurePageX(c.measureLeft, c.measureWidth, c.headerWidth, stored);
    }
    // The vertical lines (stems) among the logged lines.
    std::vector<LoggedLine> VerticalLines() {
        std::vector<LoggedLine> vertical;
        for (const LoggedLine& line : port.lines)
            if (line.x1 == line.x2 && line.y1 != line.y2) vertical.push_back(line);
        return vertical;
    }
};

struct SideCase {
    uint8_t direction;
    std::vector<int16_t> steps;
    std::vector<int> sides; // in stem order, highest first
};

TEST_F(ChordGeometryTest, HeadsASecondApartStandOnBothSidesOfTheStem) {
    const SideCase cases[] = {
        {Stem::kUp, {5, 6}, {0, 1}},       // up: the lower head left, the upper one right
        {Stem::kDown, {5, 6}, {0, 1}},     // down: the upper head right, the lower one left
        {Stem::kUp, {3, 4, 5}, {1, 0, 1}}, // a cluster alternates from the stem's end
        {Stem::kDown, {3, 4, 5}, {0, 1, 0}},
        {Stem::kUp, {2, 4, 6}, {1, 1, 1}}, // thirds all stand on the normal side
        {Stem::kDown, {2, 4, 6}, {0, 0, 0}},
        {Stem::kUp, {2, 3, 7, 8}, {0, 1, 0, 1}},
    };
    int measure = 0;
    for (const SideCase& c : cases) {
        ChordSpec spec;
        spec.steps = c.steps;
        spec.direction = c.direction;
        spec.x = 100 + 200 * (measure % 4);
        ChordSymbol* chordSymbol = Chord(spec, measure++ / 4 % kMeasures);
        Stem* stem = chordSymbol->FirstStem();
        EXPECT_EQ(SidesOf(stem), c.sides)
            << "direction " << int(c.direction) << ", first step " << c.steps[0];
        // The heads of each side share one column at the stem line.
        DrawAlone(chordSymbol);
        const int32_t stemX = VerticalLines().at(0).x1;
        for (Note* note : NotesOf(stem)) {
            const Point at = note->GetHeadPosition(&port, stem, StaffOf(0),
                                                   MeasureSymbolContext::Current().measureLeft, true);
            const MeasureSymbolContext& mc = MeasureSymbolContext::Current();
            const Rect head = note->GetHeadBounds(&port, at.h, at.v, kLineSpace, mc.measureLeft,
                                                  mc.measureWidth, mc.headerWidth);
            const int32_t edge = note->GetSide() == Note::kLeftOfStem ? head.right : head.left;
            EXPECT_NEAR(edge, stemX, 3) << "step " << note->GetStep();
        }
    }
}

TEST_F(ChordGeometryTest, TheStemRisesOrFallsThreeAndAHalfSpacesFromItsOuterHead) {
    // Violin staff: top line at 0, bottom line at 400 (system-relative); step 5 is the middle line.
    struct StemCase {
        uint8_t direction;
        std::vector<int16_t> steps;
        int fromY, toY; // the line from the attached head to the free end
        bool atHeadRight;
    };
    const StemCase cases[] = {
        {Stem::kUp, {5}, 200, -150, true},      {Stem::kDown, {5}, 200, 550, false},
        {Stem::kUp, {1, 5}, 400, -150, true},   // from the lowest head past the highest
        {Stem::kDown, {1, 5}, 200, 750, false}, // from the highest head past the lowest
        {Stem::kUp, {-3}, 600, 250, true},      // below the staff
    };
    for (const StemCase& c : cases) {
        ChordSpec spec;
        spec.steps = c.steps;
        spec.direction = c.direction;
        ChordSymbol* chordSymbol = Chord(spec);
        Stem* stem = chordSymbol->FirstStem();
        EXPECT_EQ(stem->IsUp(), c.direction == Stem::kUp);
        DrawAlone(chordSymbol);
        const std::vector<LoggedLine> stems = VerticalLines();
        ASSERT_EQ(stems.size(), 1u);
        EXPECT_EQ(stems[0].y2, c.fromY);
        EXPECT_EQ(stems[0].y1, c.toY);
        // The origin: the stored x, plus the head width on an up stem.
        const int32_t x = PageX(chordSymbol, stem->GetPlacement().x);
        const Point origin = stem->ComputeOrigin(&port);
        EXPECT_EQ(origin.v, c.toY - StaffOf(0)->GetTop());
        if (c.atHeadRight) {
            EXPECT_GT(stems[0].x1, x + kLineSpace);
            EXPECT_EQ(stems[0].x1, PageX(chordSymbol, origin.h));
        } else {
            EXPECT_EQ(stems[0].x1, x);
        }
        EXPECT_EQ(stem->GetEndPageY(&port), c.toY);
    }
}

TEST_F(ChordGeometryTest, AFreeEndStoredBetweenTheHeadsIsDrawnToTheOuterHead) {
    ChordSpec spec;
    spec.steps = {1, 9};
    spec.length = -200; // two spaces below the highest head
    ChordSymbol* chordSymbol = Chord(spec);
    DrawAlone(chordSymbol);
    ASSERT_EQ(VerticalLines().size(), 1u);
    EXPECT_EQ(VerticalLines()[0].y1, 0); // the top line's head
}

TEST_F(ChordGeometryTest, FlagsOfEveryValueHangFromTheFreeEndTowardsTheHeadOnTheRightOfTheStem) {
    const uint8_t values[] = {8, 16, 32, 64, 128};
    const char* const parts[] = {"8\xA1", "16\xA1", "32\xA1", "64\xA1", "128\xA1"};
    for (int i = 0; i < 5; ++i) {
        for (bool up : {true, false}) {
            ChordSpec spec;
            spec.value = values[i];
            spec.direction = up ? Stem::kUp : Stem::kDown;
            ChordSymbol* chordSymbol = Chord(spec, i % kMeasures);
            Stem* stem = chordSymbol->FirstStem();
            Flag* flag = FlagOf(stem);
            ASSERT_NE(flag, nullptr);
            EXPECT_EQ(std::string(flag->GetGlyph()->GetName()), std::string(parts[i]) + (up ? "up" : "down"));
            DrawAlone(chordSymbol);
            const LoggedLine line = VerticalLines().at(0);
            // Device pixels of the drawing: system-relative coordinates moved by the origin.
            const int32_t dx = TheSystem()->GetLeft() - score->PageAt(0)->GetLeftMargin();
            const int32_t dy = -TheSystem()->GetTop();
            const int stemX = Device(line.x1 - dx), endY = Device(line.y1 - dy);
            const int headY = Device(line.y2 - dy);
            // Ink right of the stem, between the free end and the head, and nowhere
            // right of the stem beyond the free end.
            int flagInk = 0, beyondEnd = 0, maxBeyond = 0;
            for (int x = stemX + 2; x < stemX + Device(2 * kLineSpace); ++x)
                for (int y = 0; y < surface.image.height(); ++y) {
                    if (!surface.Ink(x, y)) continue;
                    const bool between = up ? (y >= endY - 1 && y < headY - Device(kLineSpace))
                                            : (y <= endY + 1 && y > headY + Device(kLineSpace));
                    const bool beyond = up ? y < endY - 2 : y > endY + 2;
                    flagInk += between;
                    beyondEnd += beyond;
                    if (beyond) maxBeyond = std::max(maxBeyond, std::abs(y - endY));
                }
            EXPECT_GT(flagInk, 20) << parts[i] << (up ? "up" : "down");
            // The flags of 32nd notes and shorter add their extra hooks on a piece
            // of stem past the end, less than a space long.
            if (values[i] < 32)
                EXPECT_EQ(beyondEnd, 0) << parts[i] << (up ? "up" : "down");
            else
                EXPECT_LT(maxBeyond, Device(kLineSpace)) << parts[i] << (up ? "up" : "down");
        }
    }
}

TEST_F(ChordGeometryTest, ChangingTheDirectionGivesTheFlagTheGlyphOfTheOtherWayInsideTheEditStep) {
    ChordSpec spec;
    spec.value = 16;
    ChordSymbol* chordSymbol = Chord(spec);
    Stem* stem = chordSymbol->FirstStem();
    Manager().BeginEdit();
    stem->SetDirection(Stem::kDown, &port);
    Manager().EndEdit();
    EXPECT_EQ(std::string(FlagOf(stem)->GetGlyph()->GetName()), "16\xA1"
                                                                "down");
    EXPECT_EQ(SidesOf(stem), std::vector<int>{Note::kRightOfStem});
    // Drawing reads the glyph and changes nothing.
    FontSymbol* glyph = FlagOf(stem)->GetGlyph();
    const int16_t count = glyph->GetRefCount();
    DrawAlone(chordSymbol);
    Rect bounds;
    chordSymbol->GetBounds(bounds, &port);
    EXPECT_EQ(FlagOf(stem)->GetGlyph(), glyph);
    EXPECT_EQ(glyph->GetRefCount(), count);
    Manager().Undo();
    EXPECT_EQ(std::string(FlagOf(stem)->GetGlyph()->GetName()), "16\xA1up");
    EXPECT_EQ(SidesOf(stem), std::vector<int>{Note::kLeftOfStem});
}

TEST_F(ChordGeometryTest, FlagNamesTurnWithALengthCheckedCopy) {
    EXPECT_EQ(Flag::GlyphName(8, true, false), "8\xA1up");
    EXPECT_EQ(Flag::GlyphName(128, false, true), "Grace128\xA1"
                                                 "down");
    EXPECT_EQ(Flag::GlyphName(4, true, false), "");
    EXPECT_EQ(Flag::NameForDirection("Grace32\xA1up", false), "Grace32\xA1"
                                                              "down");
    EXPECT_EQ(Flag::NameForDirection("64\xA1"
                                     "down",
                                     true),
              "64\xA1up");
    EXPECT_EQ(Flag::NameForDirection("8\xA1up", true), "8\xA1up");
}

TEST_F(ChordGeometryTest, LedgerLinesStandAboveAndBelowTheStaffOneSpaceApart) {
    // Horizontal lines at each y, longer than a line space (the head's ink
    // and an overhang on each side; LedgerLinePixelsTest measures them).
    struct LedgerCase {
        int16_t step;
        std::vector<int> ys;
    };
    const LedgerCase cases[] = {
        {0, {}},                    // the space below the bottom line
        {-1, {500}},                // the first line below
        {-2, {500}},                // hangs below the first line
        {-3, {500, 600}}, {10, {}}, // the space above the top line
        {11, {-100}},     {13, {-100, -200}}, {14, {-100, -200}},
    };
    for (const LedgerCase& c : cases) {
        for (uint8_t value : {NoteValue::kQuarter, NoteValue::kWhole, NoteValue::kDoubleWhole}) {
            ChordSpec spec;
            spec.steps = {c.step};
            spec.value = value;
            DrawAlone(Chord(spec));
            std::vector<int> ys;
            for (const LoggedLine& line : port.lines)
                if (line.y1 == line.y2 && line.x2 - line.x1 > kLineSpace) ys.push_back(line.y1);
            std::sort(ys.begin(), ys.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
            EXPECT_EQ(ys, c.ys) << "step " << c.step << ", value " << int(value);
        }
    }
}

TEST_F(ChordGeometryTest, ASlashedGraceChordIsStruckThroughItsFlag) {
    for (bool up : {true, false}) {
        ChordSpec spec;
        spec.value = 8;
        spec.grace = true;
        spec.slash = true;
        spec.direction = up ? Stem::kUp : Stem::kDown;
        ChordSymbol* chordSymbol = Chord(spec);
        DrawAlone(chordSymbol);
        const LoggedLine stem = VerticalLines().at(0);
        const int d = kLineSpace / 2;
        const LoggedLine stroke = up ? LoggedLine{stem.x1 - d, stem.y1 + 2 * d, stem.x1 + d, stem.y1}
                                     : LoggedLine{stem.x1 - d, stem.y1 - 2 * d, stem.x1 + d, stem.y1};
        EXPECT_NE(std::find(port.lines.begin(), port.lines.end(), stroke), port.lines.end()) << up;
    }
    // Without the slash there is no stroke: only the stem is drawn.
    ChordSpec plain;
    plain.value = 8;
    plain.grace = true;
    DrawAlone(Chord(plain));
    EXPECT_EQ(port.lines.size(), 1u);
}

TEST_F(ChordGeometryTest, WholeAndDoubleWholeChordsHaveNoStem) {
    for (uint8_t value : {NoteValue::kWhole, NoteValue::kDoubleWhole}) {
        ChordSpec spec;
        spec.value = value;
        DrawAlone(Chord(spec));
        EXPECT_TRUE(VerticalLines().empty());
        EXPECT_GT(surface.InkCount(), 0);
    }
}

} // namespace

namespace {

class StemEndTest : public ChordGeometryTest {};

TEST_F(StemEndTest, TheFreeEndMovesToAPointAndTurnsTheStemPastTheHeads) {
    // Violin staff, top line at 0: heads at steps 3 (y 300) and 7 (y 100).
    struct EndCase {
        uint8_t direction;
        int32_t y;
        uint8_t expected;
        int32_t length;
    };
    const EndCase cases[] = {
        {Stem::kUp, -250, Stem::kUp, 350},            // above the highest head: up, 3.5 spaces
        {Stem::kUp, 650, Stem::kDown, 350},           // below the lowest head: turns down
        {Stem::kDownHidden, 0, Stem::kUpHidden, 100}, // hidden stays hidden
        {Stem::kDown, 200, Stem::kDown, -100},        // between the heads: keeps its direction
    };
    for (const EndCase& c : cases) {
        ChordSpec spec;
        spec.value = 8;
        spec.steps = {3, 7};
        spec.direction = c.direction;
        ChordSymbol* chordSymbol = Chord(spec);
        Stem* stem = chordSymbol->FirstStem();
        const int32_t x = stem->GetPlacement().x;
        Manager().BeginEdit();
        stem->SetEndPoint(&port, c.y);
        Manager().EndEdit();
        EXPECT_EQ(stem->GetDirection(), c.expected) << c.y;
        EXPECT_EQ(stem->GetLength(), c.length) << c.y;
        EXPECT_EQ(stem->GetPlacement().x, x);
        if (c.length > 0) {
            EXPECT_EQ(stem->GetEndPageY(&port), c.y);
        }
        // A turned stem's flag turns with it.
        const bool up = stem->IsUp();
        EXPECT_EQ(std::string(FlagOf(stem)->GetGlyph()->GetName()),
                  std::string("8\xA1") + (up ? "up" : "down"));
    }
}

TEST_F(StemEndTest, TheLineXOfAnUpStemIsStoredLessTheHeadWidth) {
    ChordSymbol* chordSymbol = Chord(ChordSpec{});
    Stem* stem = chordSymbol->FirstStem();
    const int32_t lineX = stem->GetLineX(&port);
    stem->SetLengthToY(&port, lineX + 10, -350);
    EXPECT_EQ(stem->GetPlacement().x, lineX + 10 - stem->HeadWidth(&port));
    EXPECT_EQ(stem->GetLength(), 550);
}

TEST_F(StemEndTest, TheStemsRectangleRunsFromItsHeadToItsEndOnTheHeadsSide) {
    struct BoundsCase {
        uint8_t direction;
        std::vector<int16_t> steps;
        int top, bottom;           // system-relative, the violin staff's top at 0
        int leftHeads, rightHeads; // head widths beside the stem line
    };
    const BoundsCase cases[] = {
        {Stem::kUp, {5}, -150, 200, -1, 0},
        {Stem::kDown, {5}, 200, 550, 0, 1},
        {Stem::kUp, {5, 6}, -200, 200, -1, 1}, // heads on both sides
    };
    for (const BoundsCase& c : cases) {
        ChordSpec spec;
        spec.steps = c.steps;
        spec.direction = c.direction;
        ChordSymbol* chordSymbol = Chord(spec);
        Stem* stem = chordSymbol->FirstStem();
        const MeasureCrd coordinate(score->GetDocument(), score->PageAt(0), TheSystem(), MeasureAt(0));
        const Rect r = stem->GetBounds(&port, coordinate);
        DrawAlone(chordSymbol);
        const int32_t stemX = VerticalLines().at(0).x1 - TheSystem()->GetLeft();
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.bottom, c.bottom);
        // The heads count as wide as their drawn glyphs.
        Note* note = stem->FirstNote();
        Rect glyph;
        note->GetHead()->GetBounds(glyph, &port, kLineSpace, note->GetSize());
        const int32_t headWidth = glyph.right - glyph.left;
        ASSERT_GT(headWidth, 0);
        EXPECT_EQ(r.left, stemX + c.leftHeads * headWidth);
        EXPECT_EQ(r.right, stemX + c.rightHeads * headWidth);
    }
}

} // namespace
