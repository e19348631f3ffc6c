// Tremolos clicked on stems through the dispatcher: put on, replaced, taken
// off, only on stems of the voice the tool bar shows, never on a chord
// symbol that two chords share; Undo and Redo give the very bytes back.
#include "tools/insert/TremoloInsertion.h"

#include "model/notes/Chords.h"
#include "model/notes/MeasureSymbol.h"
#include "model/notes/Pause.h"
#include "model/notes/Tremolo.h"
#include "model/structure/coordinates/ChordCrd.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "support/SymbolClickWindow.h"

#include <gtest/gtest.h>

namespace {

// The stroke items carry consecutive codes, and the name loop in the first test relies on this: it
// counts on from kOneStroke to a fourth item, 10.
constexpr int16_t kOneStroke = 7;
constexpr int16_t kTwoStrokes = 8;
constexpr int16_t kThreeStrokes = 9;

// The tests click at page points and read the outcome from the model. OnStem turns a chord symbol
// into such a point, TremoloOf looks up what its chord now holds, and GlyphOf makes the answer
// comparable with a glyph name.
class TremoloInsertionTest : public SymbolClickWindowTest {
protected:
    // A page point in the middle of the chord symbol's stem, at its first head.
    Point OnStem(ChordSymbol* chordSymbol, int32_t shift = 0) {
        Stem* stem = Children<ChordSymbolStemRel>(chordSymbol).Next();
        Measure* measure = nullptr;
        // The search covers the first system only, so the chord symbol must stand there; for
        // another one the measure would stay null in the coordinate below.
        for (Measure* each : score->MeasuresOf(0))
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(each))
                if (symbol == chordSymbol) measure = each;
        StemCrd crd(score->GetDocument(), window->GetPage(), system, measure, chordSymbol, stem);
        const Rect bounds = stem->GetBounds(window->GetPort(), crd);
        const Point head = OnNote(chordSymbol, NotesOf(chordSymbol).at(0));
        // The margin is added because the stem's bounds do not include it: bounds from 300 to 310
        // with a margin of 100 and no shift give h = 405.
        return Point{window->GetPage()->GetLeftMargin() + (bounds.left + bounds.right) / 2 + shift, head.v};
    }
    static Tremolo* TremoloOf(ChordSymbol* chordSymbol) {
        // The lookup needs nothing but the chord, so the rest of the coordinate stays null.
        ChordCrd crd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
        crd.SetChords(static_cast<Chords*>(ScoreBuilder::ChordOf(chordSymbol)));
        return FindTremolo(crd);
    }
    static std::string GlyphOf(Tremolo* tremolo) {
        // Without a tremolo the result is an empty string, so a failed click shows as a differing
        // name and not as a null access.
        return tremolo ? std::string(tremolo->GetGlyph()->GetName()) : std::string();
    }
};

} // namespace

TEST_F(TremoloInsertionTest, AStrokeCountGoesOnIsReplacedAndComesOffAgain) {
    const Point at = OnStem(violinChord);
    const std::vector<uint8_t> before = SaveBytes();
    // Starts the undo list afresh, so that the Undo below can only take back the click.
    window->ClearUndo();
    Click(kToolSymbols2, kTwoStrokes, at);
    EXPECT_EQ(GlyphOf(TremoloOf(violinChord)), "TremoloDue");
    EXPECT_TRUE(window->GetSheet()->Contains(TremoloOf(violinChord)));
    EXPECT_EQ(Holders("TremoloDue"), 1);
    const std::vector<uint8_t> two = SaveBytes();
    window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    window->Redo();
    EXPECT_EQ(SaveBytes(), two);

    Click(kToolSymbols2, kThreeStrokes, at);
    EXPECT_EQ(GlyphOf(TremoloOf(violinChord)), "TremoloTre");
    EXPECT_EQ(Holders("TremoloDue"), 0);
    // The same item a second time removes the tremolo. Comparing with the first bytes also proves
    // that two replaced or removed tremolos left nothing behind in the document.
    Click(kToolSymbols2, kThreeStrokes, at);
    EXPECT_EQ(TremoloOf(violinChord), nullptr);
    EXPECT_EQ(Holders("TremoloTre"), 0);
    EXPECT_EQ(SaveBytes(), before);
    window->Undo();
    EXPECT_EQ(GlyphOf(TremoloOf(violinChord)), "TremoloTre");
    EXPECT_EQ(Holders("TremoloTre"), 1);

    const char* names[] = {"TremoloUno", "TremoloDue", "TremoloTre", "TremoloQuattro"};
    // Item 9, for instance, must give names[2], "TremoloTre".
    for (int16_t item = kOneStroke; item <= kOneStroke + 3; ++item)
        EXPECT_EQ(TremoloGlyphName(ClickDispatcher::Descriptor(kToolSymbols2, item).c_str()),
                  names[item - kOneStroke]);
}

TEST_F(TremoloInsertionTest, OnlyStemsOfTheShownVoiceAreFound) {
    const std::vector<uint8_t> before = SaveBytes();
    // All voices shown: the dispatcher hands voice 1, and the voice-2 stem is not found.
    Click(kToolSymbols2, kOneStroke, OnStem(voice2Chord));
    EXPECT_EQ(SaveBytes(), before);
    voiceShown = 2;
    // The reverse case: with voice 2 shown, a voice 1 stem is passed over.
    Click(kToolSymbols2, kOneStroke, OnStem(violinChord));
    EXPECT_EQ(SaveBytes(), before);
    // The point that did nothing before now works, so it was the voice and not the position that
    // made the first click fail.
    Click(kToolSymbols2, kOneStroke, OnStem(voice2Chord));
    EXPECT_EQ(GlyphOf(TremoloOf(voice2Chord)), "TremoloUno");
    voiceShown = 1;
}

TEST_F(TremoloInsertionTest, BesideTheStemOnARestOrOnASharedChordSymbolNothingChanges) {
    const Point stem = OnStem(violinChord);
    const int32_t space = ScoreBuilder::kLineSpace;
    const std::vector<uint8_t> before = SaveBytes();
    // One line space to the right of the stem is already a miss.
    Click(kToolSymbols2, kTwoStrokes, Point{stem.h + space, stem.v});
    Click(kToolSymbols2, kTwoStrokes, MiddleOf(violinRest));
    EXPECT_EQ(SaveBytes(), before);

    ChordSpec shared;
    shared.x = 800;
    shared.steps = {4};
    // The cross-staff steps give the one symbol a second chord on another staff.
    shared.crossStaff = 1;
    shared.crossSteps = {9};
    ChordSymbol* both = score->Chord(window->GetPort(), score->MeasuresOf(0).at(1), shared);
    // The comparison bytes are taken after the redraw, so they can differ later only through the
    // click.
    window->Redraw();
    const std::vector<uint8_t> withShared = SaveBytes();
    StemCrd symbol(nullptr, nullptr, nullptr, score->MeasuresOf(0).at(1), both, nullptr);
    ChordCrd chord(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(GetSoleChord(symbol, chord));
    // The chord is filled in even though the answer is false, so callers must go by the return
    // value and not by the pointer.
    EXPECT_NE(chord.chord, nullptr);
    Click(kToolSymbols2, kTwoStrokes, OnStem(both));
    EXPECT_EQ(SaveBytes(), withShared);
}
