// Chords as a damaged or half-built document can hold them: without a stem,
// outside a voice, with a stored slope of 0, in a measure without usable
// width; and heads of unusual shapes and sides, whose bounds still cover
// what they draw.
#include "ChordFixture.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Grace.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kChordEdgeCaseTestTolerance = 2;

class ChordEdgeCaseTest : public ChordFixture {
protected:
    Chords* FirstChord(ChordSymbol* chordSymbol) {
        TypedCursor<RelationWalk<ChordSymbolChordRel>> chords(chordSymbol);
        return chords.Next();
    }
    Rect Bounds(ChordSymbol* chordSymbol) {
        Rect r;
        chordSymbol->GetBounds(r, &port);
        return r;
    }
    bool InkInside(const Rect& r) {
        const gdi::IntRect ink = surface.InkBounds();
        return ink.left >= Device(r.left) - kChordEdgeCaseTestTolerance &&
               ink.top >= Device(r.top) - kChordEdgeCaseTestTolerance &&
               ink.right <= Device(r.right) + kChordEdgeCaseTestTolerance &&
               ink.bottom <= Device(r.bottom) + kChordEdgeCaseTestTolerance;
    }
};

TEST_F(ChordEdgeCaseTest, AChordSymbolWithoutAStemDrawsNothingAndCannotBeHit) {
    ChordSymbol* chordSymbol = Chord(ChordSpec{});
    Stem* stem = chordSymbol->FirstStem();
    ChordSymbolStemRel::Unlink(chordSymbol, stem);
    DrawAlone(chordSymbol);
    EXPECT_EQ(surface.InkCount(), 0);
    EXPECT_TRUE(Bounds(chordSymbol).EmptyRect());
    EXPECT_EQ(chordSymbol->GetX(), 0);
    EXPECT_FALSE(chordSymbol->HitTest(&port, score->PageAt(0), 1000, 600));
    EXPECT_FALSE(chordSymbol->IsEmpty()); // its chord is still there
}

TEST_F(ChordEdgeCaseTest, NotesOfAChordOutsideAnyVoiceAreLeftOut) {
    for (bool grace : {false, true}) {
        ChordSpec spec;
        spec.grace = grace;
        spec.value = 8;
        ChordSymbol* chordSymbol = Chord(spec);
        VoiceVoiceSymbolRel::Unlink(AsVoiceSymbol(FirstChord(chordSymbol)));
        EXPECT_EQ(chordSymbol->FirstStem()->FirstNote()->FindStaff(), nullptr);
        DrawAlone(chordSymbol);
        EXPECT_EQ(surface.InkCount(), 0) << grace;
        EXPECT_TRUE(Bounds(chordSymbol).EmptyRect()) << grace;
    }
}

TEST_F(ChordEdgeCaseTest, AStoredSlopeOfZeroCountsAsUnset) {
    ChordSymbol* chordSymbol = Chord(ChordSpec{});
    Stem* stem = chordSymbol->FirstStem();
    Note* note = stem->FirstNote();
    MeasureSymbol::SetDrawContext(chordSymbol, &port);
    const Point unset = note->GetHeadPosition(&port, stem, StaffOf(0), 0, true);
    const int32_t zero = 0; // only a damaged file holds it: no setter writes the slope
    std::memcpy(reinterpret_cast<char*>(stem) + 24, &zero, sizeof zero);
    EXPECT_EQ(stem->GetSlope(), 0);
    EXPECT_EQ(note->GetHeadPosition(&port, stem, StaffOf(0), 0, true), unset);
    DrawAlone(chordSymbol);
    EXPECT_GT(surface.InkCount(), 0);
}

TEST_F(ChordEdgeCaseTest, AMeasureWithoutUsableWidthPutsTheHeadsAtTheStemsX) {
    ChordSymbol* chordSymbol = Chord(ChordSpec{});
    MeasureSymbol::SetDrawContext(chordSymbol, &port);
    Measure* measure = MeasureAt(0);
    measure->SetRight(measure->GetLeft() + MeasureSymbolContext::Current().headerWidth);
    Stem* stem = chordSymbol->FirstStem();
    EXPECT_EQ(stem->HeadWidth(&port), 0);
    EXPECT_EQ(stem->GetLineX(&port), stem->GetPlacement().x);
    DrawAlone(chordSymbol);
    EXPECT_TRUE(InkInside(Bounds(chordSymbol)));
}

TEST_F(ChordEdgeCaseTest, HeadsOfEveryShapeAndSideAreDrawnInsideTheirBounds) {
    struct HeadCase {
        const char* head;
        uint8_t side;
        uint8_t direction;
        int32_t size;
    };
    const HeadCase cases[] = {
        {"Quarto", Note::kShiftedRight, Stem::kUp, 100},
        {"Quarto", Note::kShiftedRight, Stem::kDown, 100},
        {"LosangaVuota", 0, Stem::kDown, 100},
        {"LosangaPiena", 1, Stem::kUp, 100},
        {"Croce", 0, Stem::kDown, 150},
        {"Linea", 1, Stem::kUp, 150},
        {"GraceCroce", 0, Stem::kDown, 100},
        {"Custom", 0, Stem::kDown, 100},
    };
    for (const HeadCase& c : cases) {
        ChordSpec spec;
        spec.direction = c.direction;
        spec.grace = std::string(c.head).rfind("Grace", 0) == 0;
        ChordSymbol* chordSymbol = Chord(spec);
        Note* note = chordSymbol->FirstStem()->FirstNote();
        note->SetHead(AcquireFontSymbol(&port, score->GetDocument(), c.head));
        note->SetSide(c.side);
        note->SetSize(c.size);
        DrawAlone(chordSymbol);
        EXPECT_GT(surface.InkCount(), 0) << c.head;
        EXPECT_TRUE(InkInside(Bounds(chordSymbol))) << c.head << " side " << int(c.side);
    }
}

TEST_F(ChordEdgeCaseTest, CrossAndDiamondHeadsMoveAsTheirShapesWant) {
    // The drawn head's origin, from its character's drawing point.
    auto drawnY = [&](const char* head, uint8_t direction, int32_t size) {
        ChordSpec spec;
        spec.direction = direction;
        spec.grace = std::string(head).rfind("Grace", 0) == 0;
        ChordSymbol* chordSymbol = Chord(spec);
        Note* note = chordSymbol->FirstStem()->FirstNote();
        note->SetHead(AcquireFontSymbol(&port, score->GetDocument(), head));
        note->SetSize(size);
        port.chars.clear();
        DrawAlone(chordSymbol);
        return port.chars.at(0).y1;
    };
    // A cross on a down stem rises by (size - 100) hundredths of the line space; up, it stays.
    EXPECT_EQ(drawnY("Croce", Stem::kDown, 150) - drawnY("Croce", Stem::kDown, 100),
              -kLineSpace / 2 + (drawnY("Croce", Stem::kUp, 150) - drawnY("Croce", Stem::kUp, 100)));
    // A grace cross is placed around size 120: at 100 it is drawn 0.2 line space lower.
    EXPECT_EQ(drawnY("GraceCroce", Stem::kDown, 100) - drawnY("GraceCroce", Stem::kUp, 100), kLineSpace / 5);
    // A diamond is placed half a line space higher than an ordinary head and
    // drawn half a line space lower than its place: centred on its step like one.
    EXPECT_EQ(drawnY("LosangaVuota", Stem::kUp, 100), drawnY("Quarto", Stem::kUp, 100));
}

} // namespace
