// Lyrics clicked under chords and rests through the dispatcher: the
// prepared text split at "/" and laid one syllable per symbol of the clicked
// voice, over measures and onto the next page, verses stacked by later
// clicks, Undo and Redo giving the very bytes back.
#include "tools/insert/LyricInsertion.h"
#include "tools/insert/InsertionRefusal.h"

#include "model/marks/Liriche.h"
#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "support/SymbolClickWindow.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t kToolLyric = kToolText;
constexpr int16_t kLyricItem = 2;

class LyricInsertionTest : public SymbolClickWindowTest {
protected:
    void SetUp() override {
        SymbolClickWindowTest::SetUp();
        // A score of two pages of one system of two measures each.
        GraphicPort* port = window->GetPort();
        lyrics = std::make_unique<ScoreBuilder>();
        lyrics->Pages({1, 1}).AllPreferences(port).Staves(port).Measures(2);
        auto chordAt = [&](int system, int measure, int32_t x) {
            ChordSpec spec;
            spec.x = x;
            return ScoreBuilder::ChordOf(lyrics->Chord(port, lyrics->MeasuresOf(system).at(measure), spec));
        };
        symbols.push_back(chordAt(0, 0, 200));
        RestSpec restSpec;
        restSpec.x = 600;
        rest = lyrics->Rest(port, lyrics->MeasuresOf(0).at(0), restSpec);
        symbols.push_back(AsVoiceSymbol(rest));
        // The second measure's voice stays empty: the syllables pass over it.
        // A grace note before the next page's first chord takes no syllable.
        ChordSpec ornament;
        ornament.x = 100;
        ornament.grace = true;
        grace = ScoreBuilder::ChordOf(lyrics->Chord(port, lyrics->MeasuresOf(1).at(0), ornament));
        symbols.push_back(chordAt(1, 0, 300));
        symbols.push_back(chordAt(1, 1, 500));
        window->SetDocument(lyrics->GetDocument());
        window->SetPage(lyrics->PageAt(0));
        window->Redraw();
        system = lyrics->SystemAt(0, 0);
    }
    void TearDown() override {
        lyrics.reset();
        SymbolClickWindowTest::TearDown();
    }
    void SetText(const char* text) {
        DocumentPreferencesRel::Get<LirichePref>(lyrics->GetDocument())->SetText(text);
    }
    static std::vector<Liriche*> LyricsOf(VoiceSymbol* symbol) {
        std::vector<Liriche*> found;
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* lyric = dynamic_cast<Liriche*>(attribute)) found.push_back(lyric);
        return found;
    }
    static std::string Words(VoiceSymbol* symbol, size_t verse = 0) {
        const std::vector<Liriche*> found = LyricsOf(symbol);
        return verse < found.size() ? std::string(found[verse]->GetText()) : std::string();
    }
    Point OnFirstChord() {
        auto* chord = static_cast<Chords*>(symbols[0]);
        ChordSymbol* chordSymbol = chord->GetChordSymbol();
        return OnNote(chordSymbol, NotesOf(chordSymbol).at(0));
    }

    std::unique_ptr<ScoreBuilder> lyrics;
    std::vector<VoiceSymbol*> symbols; // the violin's voice-1 symbols in score order
    Pause* rest = nullptr;
    VoiceSymbol* grace = nullptr;
};

} // namespace

// An empty run between two "/" (or before a leading one) is a syllable of
// its own, an empty one: the note it falls on stays bare.
TEST(NextSyllableTest, SyllablesEndAtSlashesAndTheTextIsNeverReadPastItsEnd) {
    struct Case {
        const char* text;
        std::vector<std::string> syllables;
    };
    const Case cases[] = {
        {"la/li/lo", {"la", "li", "lo"}},
        {"Ky/ri/e/", {"Ky", "ri", "e"}},
        {"/la", {"", "la"}},
        {"la//li", {"la", "", "li"}},
        {"", {}},
        {"solo", {"solo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string_view text(c.text);
        size_t position = 0;
        std::vector<std::string> got;
        while (std::optional<std::string> syllable = NextSyllable(text, position)) {
            got.push_back(*syllable);
            ASSERT_LE(position, text.size());
        }
        EXPECT_EQ(got, c.syllables);
        EXPECT_LE(position, text.size());
        // Asked again at the end: still none, and the position stays.
        const size_t end = position;
        EXPECT_FALSE(NextSyllable(text, position).has_value());
        EXPECT_EQ(position, end);
    }
}

TEST_F(LyricInsertionTest, SyllablesFollowTheVoiceOverMeasuresAndPages) {
    SetText("Ky/ri/e/e/lei/son");
    const std::vector<uint8_t> before = SaveBytes();
    window->ClearUndo();
    Click(kToolLyric, kLyricItem, MiddleOf(rest));
    // From the rest on; the empty measure passed over; the syllables left over dropped.
    EXPECT_EQ(Words(symbols[0]), "");
    EXPECT_EQ(Words(symbols[1]), "Ky");
    EXPECT_EQ(Words(grace), "");
    EXPECT_EQ(Words(symbols[2]), "ri");
    EXPECT_EQ(Words(symbols[3]), "e");
    // Two line spaces below the staff's bottom line, in the staff's system.
    Staff* staff = lyrics->StaffAt(0, 0);
    EXPECT_EQ(LyricsOf(symbols[1]).at(0)->GetOffset().v, staff->GetBottom() + 2 * staff->GetLineSpace());
    EXPECT_EQ(LyricsOf(symbols[1]).at(0)->GetOffset().h, 0);
    // Filed only when on the window's page.
    EXPECT_TRUE(window->GetSheet()->Contains(LyricsOf(symbols[1]).at(0)));
    EXPECT_FALSE(window->GetSheet()->Contains(LyricsOf(symbols[2]).at(0)));

    const std::vector<uint8_t> once = SaveBytes();
    ASSERT_TRUE(window->CanUndo());
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    window->Redo();
    EXPECT_EQ(SaveBytes(), once);
}

TEST_F(LyricInsertionTest, ASecondClickStacksASecondVerseBelowTheFirst) {
    SetText("one/two");
    const Point at = OnFirstChord();
    Click(kToolLyric, kLyricItem, at);
    SetText("un/deux/trois");
    Click(kToolLyric, kLyricItem, at);
    ASSERT_EQ(LyricsOf(symbols[0]).size(), 2u);
    EXPECT_EQ(Words(symbols[0], 0), "one");
    EXPECT_EQ(Words(symbols[0], 1), "un");
    EXPECT_EQ(Words(symbols[1], 1), "deux");
    EXPECT_EQ(Words(symbols[2], 0), "trois");
    const int32_t space = lyrics->StaffAt(0, 0)->GetLineSpace();
    EXPECT_EQ(LyricsOf(symbols[0]).at(1)->GetOffset().v,
              LyricsOf(symbols[0]).at(0)->GetOffset().v + 2 * space);
}

TEST_F(LyricInsertionTest, AClickOnNoSymbolChangesNothingAndALeadingSlashLeavesTheClickedSymbolBare) {
    SetText("la/li");
    const std::vector<uint8_t> withText = SaveBytes();
    Click(kToolLyric, kLyricItem, Point{window->GetPage()->GetLeftMargin() + 30, system->GetTop() - 400});
    EXPECT_EQ(SaveBytes(), withText);
    SetText("/la");
    Click(kToolLyric, kLyricItem, OnFirstChord());
    EXPECT_EQ(Words(symbols[0]), "");
    EXPECT_EQ(Words(symbols[1]), "la");
    EXPECT_EQ(InsertionRefusal::Last(), InsertionRefusal::None);
}

// The voice ends before the text: what found no symbol is kept for the
// shell to name, from the first syllable left.
TEST_F(LyricInsertionTest, TheTextLeftWhenTheVoiceEndsIsKeptToBeNamed) {
    SetText("a/b//c/d/e/f");
    Click(kToolLyric, kLyricItem, OnFirstChord());
    EXPECT_EQ(Words(symbols[1]), "b");
    EXPECT_EQ(Words(symbols[2]), "");
    EXPECT_EQ(Words(symbols[3]), "c");
    EXPECT_EQ(InsertionRefusal::Last(), InsertionRefusal::TextLeftOver);
    EXPECT_EQ(InsertionRefusal::Detail(), "d/e/f");
}
