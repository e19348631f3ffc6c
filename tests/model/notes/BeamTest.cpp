// Beams over stems and rests: the main line between the stem ends, secondary
// levels of sixteenths to 128ths with segments and fractional beams, flipped
// levels that the stems reach, a lone marker, grace beams, rests at an end
// and inside with their stem stroke, unknown stored bytes, bounds that cover
// the ink on a real surface, clicks on the beam and moving its ends.
#include "model/notes/Beam.h"
#include "ChordFixture.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/RelationRoles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kBeamTestTolerance = 2;

class BeamTest : public ChordFixture {
protected:
    // Single notes of the values, spread over [from, to] of the first measure, beamed.
    Beam* Group(std::vector<uint8_t> values, std::vector<int16_t> steps, uint8_t direction,
                BeamSpec spec = {}, int32_t from = 100, int32_t to = 900, bool grace = false) {
        std::vector<BeamSymbol*> stems;
        const int count = static_cast<int>(values.size());
        for (int i = 0; i < count; ++i) {
            ChordSpec chord;
            chord.x = from + (to - from) * i / std::max(1, count - 1);
            chord.value = values[i];
            chord.steps = {steps[i]};
            chord.direction = direction;
            chord.grace = grace;
            chord.slash = grace;
            stems.push_back(Chord(chord)->FirstStem());
        }
        return score->BeamOver(&port, stems, spec);
    }
    BeamMarker* First(Beam* beam) { return beam->Markers().front(); }
    void DrawBeam(Beam* beam) {
        surface.Clear();
        port.lines.clear();
        First(beam)->Draw(&port, score->PageAt(0), false);
    }
    // The beam lines drawn (not vertical), and the vertical ones.
    std::vector<LoggedLine> Pieces() const {
        std::vector<LoggedLine> pieces;
        for (const LoggedLine& line : port.lines)
            if (line.x1 != line.x2) pieces.push_back(line);
        return pieces;
    }
    std::vector<LoggedLine> Verticals() const {
        std::vector<LoggedLine> verticals;
        for (const LoggedLine& line : port.lines)
            if (line.x1 == line.x2) verticals.push_back(line);
        return verticals;
    }
    // The page x and y of a marker's beam end, with the context of its first marker.
    Point End(Beam* beam, size_t index) {
        First(beam)->SetDrawContext(&port);
        const MeasureSymbolContext& c = MeasureSymbolContext::Current();
        BeamMarker* marker = beam->Markers().at(index);
        return Point{marker->BeamPageX(&port, c.measureLeft, c.measureWidth, c.headerWidth),
                     marker->GetPoint(&port).v};
    }
    // System coordinates to page units.
    int32_t ToPageX(int32_t x) const {
        return x - DrawContextGeometry::OriginH(TheSystem(), score->PageAt(0));
    }
    int32_t ToPageY(int32_t y) const { return y - DrawContextGeometry::OriginV(TheSystem()); }
    int32_t LevelStep() const {
        return kLineSpace * Beam::GetBeamSpacing() / 100 + kLineSpace * Beam::GetBeamThickness() / 100;
    }
    void ExpectInkInside(Beam* beam, const char* what) {
        DrawBeam(beam);
        RectList rects;
        for (BeamMarker* marker : beam->Markers())
            marker->AddBoundsToRegion(&port, score->PageAt(0), rects, nullptr);
        ASSERT_EQ(rects.size(), 1u) << what;
        const Rect r = rects[0];
        const gdi::IntRect ink = surface.InkBounds();
        ASSERT_GT(surface.InkCount(), 0) << what;
        EXPECT_TRUE(ink.left >= Device(r.left) - kBeamTestTolerance &&
                    ink.top >= Device(r.top) - kBeamTestTolerance &&
                    ink.right <= Device(r.right) + kBeamTestTolerance &&
                    ink.bottom <= Device(r.bottom) + kBeamTestTolerance)
            << what;
    }
};

TEST_F(BeamTest, TheMainLineJoinsTheStemEndsAndTheStemsMeetIt) {
    Beam* beam = Group({8, 8, 8}, {3, 4, 5}, Stem::kUp);
    DrawBeam(beam);
    const Point a = End(beam, 0), b = End(beam, 1), c = End(beam, 2);
    ASSERT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(Pieces()[0], (LoggedLine{a.h, a.v, c.h, c.v}));
    // The middle stem's end lies on the line.
    EXPECT_NEAR(b.v, a.v + (c.v - a.v) * (b.h - a.h) / (c.h - a.h), 3);
    ExpectInkInside(beam, "eighths");
}

TEST_F(BeamTest, SecondaryLevelsRunBetweenMarkersOrPointToTheirSide) {
    const int32_t fraction = 3 * Beam::GetBeamThickness();
    struct Piece {
        size_t from;    // marker
        int level;      // 1 for sixteenths .. 4 for 128ths
        int32_t length; // 0: to the next marker; else a fractional beam of that signed length
    };
    struct Case {
        std::vector<uint8_t> values;
        uint8_t direction;
        std::vector<Piece> pieces;
    } cases[] = {
        {{16, 16}, Stem::kUp, {{0, 1, 0}}},
        {{8, 16, 8}, Stem::kUp, {{1, 1, fraction}}},
        {{16, 8}, Stem::kDown, {{0, 1, fraction}}},
        {{32, 32}, Stem::kDown, {{0, 1, 0}, {0, 2, 0}}},
        {{128, 64}, Stem::kUp, {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, fraction}}},
        {{64, 128}, Stem::kDown, {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {1, 4, -fraction}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.size() * 1000 + c.values[0]);
        const std::vector<int16_t> steps(c.values.size(), 5);
        Beam* beam = Group(c.values, steps, c.direction);
        DrawBeam(beam);
        const std::vector<LoggedLine> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 1 + c.pieces.size());
        const int32_t toward = c.direction == Stem::kUp ? 1 : -1;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const Piece& p = c.pieces[i];
            const Point from = End(beam, p.from);
            const LoggedLine& drawn = pieces[1 + i];
            EXPECT_EQ(drawn.x1, from.h);
            EXPECT_NEAR(drawn.y1, from.v + toward * p.level * LevelStep(), 1);
            const int32_t x2 = p.length ? from.h + p.length : End(beam, p.from + 1).h;
            EXPECT_EQ(drawn.x2, x2);
        }
        ExpectInkInside(beam, "levels");
    }
}

TEST_F(BeamTest, FlippedLevelsLieBeyondTheMainLineAndTheStemsReachThem) {
    for (uint8_t direction : {Stem::kUp, Stem::kDown}) {
        BeamSpec spec;
        spec.flips = {32, 32};
        Beam* beam = Group({32, 32}, {5, 5}, direction, spec);
        DrawBeam(beam);
        const int32_t toward = direction == Stem::kUp ? 1 : -1;
        const Point a = End(beam, 0);
        const std::vector<LoggedLine> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_NEAR(pieces[1].y1, a.v + toward * LevelStep(), 1); // sixteenths on the heads' side
        EXPECT_NEAR(pieces[2].y1, a.v - toward * LevelStep(), 1); // 32nds beyond the main line
        // Each stem is lengthened to the far level.
        for (size_t i = 0; i < 2; ++i) {
            const Point end = End(beam, i);
            const int32_t far = end.v - toward * LevelStep();
            bool reached = false;
            for (const LoggedLine& v : Verticals())
                reached = reached || (v.x1 == end.h && std::min(v.y1, v.y2) <= std::max(far, end.v) &&
                                      std::max(v.y1, v.y2) >= std::min(far, end.v) &&
                                      std::abs(std::abs(v.y2 - v.y1) - LevelStep()) <= 1);
            EXPECT_TRUE(reached) << "stem " << i << " direction " << int(direction);
        }
        ExpectInkInside(beam, "flipped");
    }
}

TEST_F(BeamTest, OnAStaffOfAnotherSizeTheStemsReachTheFlippedLevelsDrawnThere) {
    for (int32_t lineSpace : {60, 160})
        for (uint8_t direction : {Stem::kUp, Stem::kDown}) {
            SCOPED_TRACE(lineSpace * 10 + direction);
            StaffOf(0)->SetLineSpace(lineSpace);
            BeamSpec spec;
            spec.flips = {32, 32};
            Beam* beam = Group({32, 32}, {5, 5}, direction, spec);
            DrawBeam(beam);
            const int32_t toward = direction == Stem::kUp ? 1 : -1;
            const Point a = End(beam, 0);
            const std::vector<LoggedLine> pieces = Pieces();
            ASSERT_EQ(pieces.size(), 3u);
            // The 32nds lie a level step of this staff beyond the main line.
            const int32_t step =
                lineSpace * Beam::GetBeamSpacing() / 100 + lineSpace * Beam::GetBeamThickness() / 100;
            EXPECT_NEAR(pieces[2].y1, a.v - toward * step, 1);
            // Each stem runs from its end just to that level, no shorter, no further.
            for (size_t i = 0; i < 2; ++i) {
                const Point end = End(beam, i);
                bool reached = false;
                for (const LoggedLine& v : Verticals())
                    reached = reached || (v.x1 == end.h && std::abs(std::abs(v.y2 - v.y1) - step) <= 1 &&
                                          std::min(v.y1, v.y2) == std::min(end.v, end.v - toward * step));
                EXPECT_TRUE(reached) << "stem " << i;
            }
        }
}

TEST_F(BeamTest, MarkersAtOneXDrawOnlyTheirFractionalBeams) {
    Beam* beam = Group({32}, {5}, Stem::kUp);
    DrawBeam(beam);
    const Point a = End(beam, 0);
    const int32_t t = Beam::GetBeamThickness();
    const int32_t step = kLineSpace * (Beam::GetBeamSpacing() + t) / 100;
    EXPECT_TRUE(Verticals().empty());
    const std::vector<LoggedLine> expected = {{a.h, a.v, a.h - 4 * t, a.v},
                                              {a.h, a.v + step, a.h - 3 * t, a.v + step},
                                              {a.h, a.v + 2 * step, a.h - 3 * t, a.v + 2 * step}};
    EXPECT_EQ(port.lines, expected);
}

TEST_F(BeamTest, UnknownStoredBytesDrawNothingAndCopyAsTheyAre) {
    Beam* beam = Group({16, 16}, {5, 5}, Stem::kUp);
    beam->SetDirection(Beam::kBuilding);
    DrawBeam(beam);
    EXPECT_TRUE(port.lines.empty());
    BeamSpec odd;
    odd.sides = {'X'};
    Beam* lone = Group({16}, {5}, Stem::kUp, odd);
    DrawBeam(lone);
    EXPECT_TRUE(port.lines.empty());
    BeamMarker* copy = First(lone)->Clone();
    EXPECT_EQ(copy->GetSide(), 'X');
    EXPECT_EQ(copy->GetNoteValue(), 16);
    EXPECT_DEATH(copy->ChangeSide('X'), "d =='L' \\|\\| d =='R'");
}

TEST_F(BeamTest, TheBeamValueIsBoundedByTheNoteValue) {
    struct Case {
        uint8_t note, given, stored;
    } cases[] = {{32, 200, 32}, {128, 0x81, 128}, {16, 3, 8}, {16, 64, 16}, {64, 16, 16}, {8, 9, 8}};
    for (const Case& c : cases) {
        auto* marker = new BeamMarker(0);
        marker->SetNoteValue(c.note);
        marker->SetBeamValue(c.given);
        EXPECT_EQ(marker->GetBeamValue(), c.stored) << int(c.note) << " " << int(c.given);
        delete marker;
    }
}

TEST_F(BeamTest, AGraceBeamIsThinnerWithCloserLevelsAndItsStroke) {
    Beam* beam = Group({16, 16}, {7, 8}, Stem::kUp, {}, 100, 400, true);
    DrawBeam(beam);
    const int32_t pen = kLineSpace * Beam::GetBeamThickness() / 200;
    EXPECT_EQ(Beam::GetBeamPenThickness(), pen);
    const Point a = End(beam, 0);
    const std::vector<LoggedLine> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u); // the stroke, the main line, the sixteenths
    EXPECT_EQ(pieces[0], (LoggedLine{a.h - 50, a.v + 150, a.h + 150, a.v - 50}));
    EXPECT_NEAR(pieces[2].y1, a.v + kLineSpace * Beam::GetBeamSpacing() / 100 + pen, 1);
    ExpectInkInside(beam, "grace");
}

TEST_F(BeamTest, RestsMeetTheBeamAtTheirMiddleWithAStemStroke) {
    ChordSpec note;
    note.x = 700;
    note.value = 16;
    note.steps = {4};
    RestSpec rest;
    rest.x = 200;
    rest.value = 16;
    rest.beamY = -250;
    Pause* pause = score->Rest(&port, MeasureAt(0), rest);
    BeamSpec spec;
    spec.stemsOnRests = true;
    Beam* beam = score->BeamOver(&port, {pause, Chord(note)->FirstStem()}, spec);
    DrawBeam(beam);
    First(beam)->SetDrawContext(&port);
    const MeasureSymbolContext& c = MeasureSymbolContext::Current();
    const Rect glyph = pause->GetGlyphRect(&port, c.measureLeft, c.measureWidth, c.headerWidth);
    const int32_t middle = (glyph.left + glyph.right) / 2;
    const Point start = End(beam, 0);
    EXPECT_NEAR(start.h, middle, 1);
    // The main line starts at the middle, the sixteenth level too.
    EXPECT_EQ(Pieces().at(0).x1, start.h);
    // The stroke runs from the beam down to a level step short of the rest.
    const int32_t s = Beam::GetBeamSpacing() + Beam::GetBeamThickness();
    const LoggedLine stroke{start.h, start.v, start.h, glyph.top - s};
    EXPECT_NE(std::find(port.lines.begin(), port.lines.end(), stroke), port.lines.end());
    // The rest reports the stroke in its bounds.
    EXPECT_LE(pause->GetPageBounds(&port).top, ToPageY(start.v));
    ExpectInkInside(beam, "rest at the start");
}

TEST_F(BeamTest, ARestAtTheBeamsEndMeetsItAtItsMiddleWithAStemStroke) {
    ChordSpec note;
    note.x = 200;
    note.value = 16;
    note.steps = {4};
    RestSpec rest;
    rest.x = 700;
    rest.value = 16;
    rest.beamY = -250;
    Stem* stem = Chord(note)->FirstStem();
    Pause* pause = score->Rest(&port, MeasureAt(0), rest);
    BeamSpec spec;
    spec.stemsOnRests = true;
    Beam* beam = score->BeamOver(&port, {stem, pause}, spec);
    DrawBeam(beam);
    First(beam)->SetDrawContext(&port);
    const MeasureSymbolContext& c = MeasureSymbolContext::Current();
    const Rect glyph = pause->GetGlyphRect(&port, c.measureLeft, c.measureWidth, c.headerWidth);
    const Point end = End(beam, 1);
    EXPECT_NEAR(end.h, (glyph.left + glyph.right) / 2, 1);
    // The main line and the sixteenth level both end at the rest's middle.
    const std::vector<LoggedLine> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].x2, end.h);
    EXPECT_EQ(pieces[1].x2, end.h);
    // The rest's stroke runs from the beam down to a level step short of it.
    const LoggedLine stroke{end.h, end.v, end.h, glyph.top - LevelStep()};
    EXPECT_NE(std::find(port.lines.begin(), port.lines.end(), stroke), port.lines.end());
    ExpectInkInside(beam, "rest at the end");
}

TEST_F(BeamTest, AClickOnTheBeamHitsItAndMovingItsEndsMovesTheStemsAndRests) {
    Beam* beam = Group({8, 8}, {5, 6}, Stem::kUp);
    const Point a = End(beam, 0), b = End(beam, 1);
    Page* page = score->PageAt(0);
    BeamMarker* marker = First(beam);
    const int32_t x = (a.h + b.h) / 2, y = (a.v + b.v) / 2;
    EXPECT_TRUE(marker->HitTest(&port, page, ToPageX(x), ToPageY(y)));
    EXPECT_FALSE(marker->HitTest(&port, page, ToPageX(x), ToPageY(y - 300)));
    // Within the beam's thickness of its line only: a click toward the heads,
    // on the stems' side, is not on the beam.
    const int32_t pen = beam->GetStaff()->GetLineSpace() * Beam::GetBeamThickness() / 100;
    ASSERT_GT(pen, 1);
    const struct {
        int32_t dy;
        bool hit;
    } cases[] = {{pen - 2, true},  {2 - pen, true},   {pen + 2, false},
                 {2 * pen, false}, {-2 * pen, false}, {3 * pen, false}};
    for (const auto& c : cases)
        EXPECT_EQ(marker->HitTest(&port, page, ToPageX(x), ToPageY(y + c.dy)), c.hit) << c.dy;
    beam->MoveStart(&port, -100);
    beam->MoveEnd(&port, 50);
    EXPECT_NEAR(End(beam, 0).v, a.v - 100, 2);
    EXPECT_NEAR(End(beam, 1).v, b.v + 50, 2);
}

} // namespace
