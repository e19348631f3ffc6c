// Lyrics: their record, lines under up and down stems and under rests placed
// by the widest line so far, rectangles, offsets, copies, deletion with their
// text and font, and damaged lyrics (no notes, no font, long words).
#include "TextScoreFixture.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/VoiceSymbolContext.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "store/PersistentClasses.h"
#include "support/PersistentFrameChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LiricheTest : public TextScoreFixture {
protected:
    VoiceSymbol* ChordAt(int measure, uint8_t direction, std::vector<int16_t> steps = {5}) {
        ChordSpec spec;
        spec.direction = direction;
        spec.steps = std::move(steps);
        return ScoreBuilder::ChordOf(score->Chord(&port, MeasureAt(measure), spec));
    }
    Pause* RestAt(int measure) {
        RestSpec spec;
        spec.x = 300;
        return score->Rest(&port, MeasureAt(measure), spec);
    }
    // The lyric drawn alone; its anchor x in system coordinates.
    int32_t DrawAlone(Liriche* lyric) {
        port.Clear();
        lyric->Draw(&port, ThePage(), false);
        const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
        auto* rest = dynamic_cast<Pause*>(VoiceSymbolAttributeRel::GetVoiceSymbol(lyric));
        return rest ? context.PageX(rest->GetOffset().h)
                    : context.PageX(context.stem->ComputeOrigin(&port).h);
    }
    // A rectangle of system coordinates in page units.
    Rect ToPage(const Rect& r) const {
        return Rect{r.left - Dh(), r.top - Dv(), r.right - Dh(), r.bottom - Dv()};
    }
};

TEST_F(LiricheTest, TheClassIsRegisteredWithItsRecordPointersAndSwaps) {
    ExpectRecord({Liriche::Record,
                  "Liriche",
                  32,
                  46,
                  {4, 8, 20},
                  {Word32(4), Word32(8), Word32(20), Word32(24), Word32(28)},
                  {0}});
}

// Under an up stem a line is centred on the stem line; under a down stem it
// starts a quarter of its width left of it, over the head; under a rest it
// is centred on the rest's x. The font is sized in hundredths of the line space.
TEST_F(LiricheTest, OneLineHangsFromTheStemLineOrTheRest) {
    const struct {
        const char* name;
        VoiceSymbol* symbol;
        int32_t shift; // of a line 40 wide
    } cases[] = {
        {"up stem", ChordAt(0, 1), -20},
        {"down stem", ChordAt(1, 0), -10},
        {"rest", RestAt(2), -20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Liriche* lyric = Lyric(c.symbol, "Glo-", 0, 800);
        const int32_t r = DrawAlone(lyric);
        EXPECT_EQ(Strings(), (std::vector<Drawn>{{"Glo-", r + c.shift, 800}}));
        EXPECT_EQ(port.CallsNamed("SetTextSize").back().args, std::vector<long long>{120 * kLineSpace / 100});
        const VoiceSymbolContext& context = VoiceSymbolContext::Attribute();
        EXPECT_EQ(port.CallsNamed("SetOrigin").front().args,
                  (std::vector<long long>{context.OriginH(), context.OriginV()}));
    }
}

// Lines of 200 and 600: the first at r - 100, the second at r - 300, h + 100
// lower; the rectangle from r - 300 - line space to r + 300 + line space / 2.
// In the other order both lines start at r - 300.
TEST_F(LiricheTest, EachLineIsPlacedByTheWidestLineSoFar) {
    const std::string narrow(20, 'n'), wide(60, 'w');
    VoiceSymbol* chord = ChordAt(0, 1);
    Liriche* lyric = Lyric(chord, (narrow + "\r" + wide).c_str(), 0, 800);
    const int32_t r = DrawAlone(lyric);
    const int32_t next = 800 + kAscent + 100;
    EXPECT_EQ(Strings(), (std::vector<Drawn>{{narrow, r - 100, 800}, {wide, r - 300, next}}));
    EXPECT_EQ(Filed(lyric), ToPage(Rect{r - 300 - kLineSpace, 800 - kAscent, r + 300 + kLineSpace / 2,
                                        800 + kAscent + (kAscent + 100)}));

    Liriche* reversed = Lyric(ChordAt(1, 1), (wide + "\r" + narrow).c_str(), 0, 800);
    const int32_t r2 = DrawAlone(reversed);
    EXPECT_EQ(Strings(), (std::vector<Drawn>{{wide, r2 - 300, 800}, {narrow, r2 - 300, next}}));
}

// One line: 2h high under a note, 2h + 1.5 line spaces under a rest; hit
// strictly inside.
TEST_F(LiricheTest, RectanglesOfNotesAndRests) {
    Liriche* onNote = Lyric(ChordAt(0, 0), "la", 0, 700);
    Liriche* onRest = Lyric(RestAt(1), "ah", 0, 700);
    const int32_t rn = DrawAlone(onNote);
    EXPECT_EQ(Filed(onNote),
              ToPage(Rect{rn - 5 - kLineSpace, 700 - kAscent, rn - 5 + 20 + kLineSpace / 2, 700 + kAscent}));
    const int32_t rr = DrawAlone(onRest);
    const Rect r = Filed(onRest);
    EXPECT_EQ(r, ToPage(Rect{rr - 10 - kLineSpace, 700 - kAscent - kLineSpace / 2,
                             rr - 10 + 20 + kLineSpace / 2, 700 + kAscent + kLineSpace}));
    EXPECT_EQ(r.bottom - r.top, 2 * kAscent + kLineSpace * 3 / 2);
    EXPECT_TRUE(onRest->HitTest(&port, ThePage(), r.left + 1, r.top + 1));
    EXPECT_FALSE(onRest->HitTest(&port, ThePage(), r.left, r.top + 1));
    EXPECT_FALSE(onRest->IntersectsRegion(&port, ThePage(), nullptr));
    // A chord of two notes on one stem has the rectangle of one.
    Liriche* onPair = Lyric(ChordAt(2, 0, {3, 7}), "la", 0, 700);
    const int32_t rp = DrawAlone(onPair);
    EXPECT_EQ(Filed(onPair),
              ToPage(Rect{rp - 5 - kLineSpace, 700 - kAscent, rp - 5 + 20 + kLineSpace / 2, 700 + kAscent}));
}

// The drag moves a lyric by its offset: +120 draws it 120 further right with
// the same anchor; undo takes the move back.
TEST_F(LiricheTest, TheOffsetMovesTheLyricAndIsUndone) {
    Liriche* lyric = Lyric(ChordAt(0, 1), "ri-", 0, 800);
    const int32_t r = DrawAlone(lyric);
    const long long before = Strings().at(0).h;
    Manager().BeginEdit();
    lyric->SetOffset(lyric->GetOffset().h + 120, 800);
    Manager().EndEdit();
    EXPECT_EQ(DrawAlone(lyric), r);
    EXPECT_EQ(Strings().at(0).h, before + 120);
    Manager().Undo();
    EXPECT_EQ(lyric->GetOffset(), (Point{0, 800}));
}

// Copies take their font like the source's in the destination document.
TEST_F(LiricheTest, CopiesTakeTheirFontInTheDestinationDocument) {
    Document* other = OtherDocument();
    Liriche* lyric = Lyric(ChordAt(0, 1), "a\rmen", 30, 900);
    Liriche* extracted = lyric->CloneToDocument(&port, other);
    EXPECT_EQ(extracted->GetFont(), DocumentFontRel::FindFont(other, kFace, 120, 0));
    EXPECT_EQ(extracted->GetText(), "a\rmen");
    EXPECT_EQ(extracted->GetOffset(), (Point{30, 900}));
    SetSymbolCopyDocuments(Doc(), other);
    Liriche* pasted = lyric->Clone(&port);
    EXPECT_EQ(pasted->GetFont(), extracted->GetFont());
    EXPECT_EQ(pasted->GetFont()->GetRefCount(), 2);
    EXPECT_NE(pasted->GetGenericText(), lyric->GetGenericText());
}

// A deleted lyric takes its text with it and gives back its font; undo
// brings both back.
TEST_F(LiricheTest, DeletingALyricGivesBackItsTextAndFont) {
    Liriche* lyric = Lyric(ChordAt(0, 1), "Glo-");
    ZunaFont* font = lyric->GetFont();
    const int32_t count = font->GetRefCount();
    Manager().BeginEdit();
    VoiceSymbolAttributeRel::Unlink(lyric);
    delete lyric;
    Manager().EndEdit();
    EXPECT_EQ(HoldersOf(font), count - 1);
    Manager().Undo();
    EXPECT_EQ(font->GetRefCount(), count);
    EXPECT_EQ(lyric->GetText(), "Glo-");
}

// A lyric on a chord without notes, or without a font, draws nothing and
// files no rectangle; words of any length are drawn whole.
TEST_F(LiricheTest, DamagedLyricsDrawNothingOrDrawWhole) {
    VoiceSymbol* chord = ChordAt(0, 1);
    Liriche* noNotes = Lyric(chord, "la");
    std::vector<GenericNote*> notes;
    for (GenericNote* note : Children<ChordNoteRel>(static_cast<Chords*>(chord)))
        notes.push_back(note);
    for (GenericNote* note : notes)
        ChordNoteRel::Unlink(note);
    auto* noFont = new Liriche(new GenericText(nullptr, "la"), 0, 800);
    VoiceSymbolAttributeRel::Link(ChordAt(1, 1), noFont);
    for (Liriche* lyric : {noNotes, noFont}) {
        port.Clear();
        lyric->Draw(&port, ThePage(), false);
        EXPECT_TRUE(Strings().empty());
        EXPECT_TRUE(Filed(lyric).EmptyRect());
        EXPECT_FALSE(lyric->HitTest(&port, ThePage(), 0, 0));
    }
    const std::string words = std::string(300, 'x') + "\r";
    Liriche* longLyric = Lyric(RestAt(2), words.c_str());
    DrawAlone(longLyric);
    ASSERT_EQ(Strings().size(), 1u);
    EXPECT_EQ(Strings()[0].text, std::string(300, 'x'));
}

} // namespace
