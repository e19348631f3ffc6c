// What "Copier" collects from the marked area into the clipboard, with the
// reference points a paste maps onto its target, and how the clipboard never
// keeps a reference into memory that an edit of the source document, an
// undo or the closing of its window may have freed.
#include "ClipboardScore.h"

#include "display/CrdElement.h"
#include "display/PageTextElement.h"
#include "display/RecordElement.h"
#include "edit/clipboard/ClipboardCopy.h"
#include "edit/clipboard/PasteClipboard.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/delete/RestDeletion.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/structure/document/Page.h"

#include <functional>

namespace {

class ClipboardCopyTest : public ClipboardScore {
protected:
    // A dynamics mark in the second measure, a hairpin over both measures and
    // a slur in the first of the treble staff, a page text: all on the page.
    void Copy(int16_t voice = 1) { CopySelection(Port(), voice, window.get()); }
};

} // namespace

TEST_F(ClipboardCopyTest, EveryKindOfTheAreaIsCollectedWithTheEarliestMeasureAndTheHighestStaff) {
    AddMarks();
    const std::vector<uint8_t> before = SaveBytes();
    MarkAll();
    Copy();
    ClipboardLists& lists = Lists();
    const std::vector<VoiceSymbol*> symbols = Symbols(lists.voiceSymbols);
    EXPECT_EQ(symbols.size(), 4u);
    for (VoiceSymbol* each : {ScoreBuilder::ChordOf(violinChord), static_cast<VoiceSymbol*>(violinRest),
                              ScoreBuilder::ChordOf(trebleChord), ScoreBuilder::ChordOf(voice2Chord)})
        EXPECT_NE(std::find(symbols.begin(), symbols.end(), each), symbols.end());
    EXPECT_EQ(Size(lists.dynamics), 1);
    ASSERT_EQ(Size(lists.staffTexts), 1);
    EXPECT_EQ(static_cast<StaffMeasureSymbol*>(
                  *static_cast<DinamicheElement*>(SelectionIterator(lists.staffTexts).Next())->GetCrd()),
              staffText);
    ASSERT_EQ(Size(lists.hairpins), 1);
    EXPECT_EQ(static_cast<HairpinElement*>(SelectionIterator(lists.hairpins).Next())->Get()->spanner,
              hairpin);
    ASSERT_EQ(Size(lists.slurs), 1);
    EXPECT_EQ(static_cast<SlurElement*>(SelectionIterator(lists.slurs).Next())->Get()->spanner, slur);
    ASSERT_EQ(Size(lists.pageTexts), 1);
    EXPECT_EQ(static_cast<PageTextElement*>(SelectionIterator(lists.pageTexts).Next())->GetPageText(), text);
    EXPECT_EQ(lists.firstCopiedMeasure.measure, At(0));
    EXPECT_EQ(lists.firstCopiedDocStaff.docStaff, score->DocStaffAt(0));
    EXPECT_TRUE(lists.severalStaves);
    EXPECT_EQ(lists.sourceWindow, window.get());
    EXPECT_FALSE(lists.pendingCut);
    // Nothing in the score changed, and a second copy gives the same lists.
    EXPECT_EQ(SaveBytes(), before);
    Copy();
    EXPECT_EQ(Symbols(lists.voiceSymbols), symbols);
    EXPECT_EQ(Size(lists.dynamics) + Size(lists.staffTexts) + Size(lists.hairpins) + Size(lists.slurs) +
                  Size(lists.pageTexts),
              5);
}

TEST_F(ClipboardCopyTest, TheVoiceFilterKeepsOtherVoicesOutButNotTheMarks) {
    AddMarks();
    allVoices = false;
    MarkAll();
    Copy(2);
    ClipboardLists& lists = Lists();
    EXPECT_EQ(Symbols(lists.voiceSymbols), std::vector<VoiceSymbol*>{ScoreBuilder::ChordOf(voice2Chord)});
    EXPECT_EQ(Size(lists.dynamics), 1);
    EXPECT_EQ(Size(lists.hairpins), 1);
    // The hairpin and slur of the treble staff start in the first measure.
    EXPECT_EQ(lists.firstCopiedMeasure.measure, At(0));
    EXPECT_TRUE(lists.severalStaves);
}

TEST_F(ClipboardCopyTest, ASelectionOnOneStaffIsNotSeveralStaves) {
    MarkAround(voice2Chord);
    Copy();
    ClipboardLists& lists = Lists();
    EXPECT_EQ(Symbols(lists.voiceSymbols), std::vector<VoiceSymbol*>{ScoreBuilder::ChordOf(voice2Chord)});
    EXPECT_EQ(lists.firstCopiedMeasure.measure, At(1));
    EXPECT_EQ(lists.firstCopiedDocStaff.docStaff, score->DocStaffAt(0));
    EXPECT_FALSE(lists.severalStaves);
}

TEST_F(ClipboardCopyTest, ACopyOfNothingLeavesTheListsEmptyWithTheSourceSet) {
    MarkAll();
    Copy();
    NoArea();
    Copy();
    ClipboardLists& lists = Lists();
    EXPECT_FALSE(lists.IsNotEmpty());
    EXPECT_EQ(lists.sourceWindow, window.get());
    EXPECT_EQ(lists.firstCopiedMeasure.measure, nullptr);
    EXPECT_EQ(lists.firstCopiedDocStaff.docStaff, nullptr);
    EXPECT_FALSE(lists.severalStaves);
}

TEST_F(ClipboardCopyTest, EditsUndosAndRedosKeepTheReferencesThatStillStandAndClosingDropsThem) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool stands; // what was copied still stands where it was copied
    };
    const Case cases[] = {
        {"a note of a copied chord deleted",
         [this] {
             InStep(
                 [&] { DeleteNote(Port(), Sheet(), Doc(), violinChord->FirstStem()->FirstNote(), 1, true); });
         },
         true},
        {"an undo", [this] { window->Undo(); }, true},
        {"a redo", [this] { window->Redo(); }, true},
        {"a copied rest deleted",
         [this] { InStep([&] { DeleteVoiceSymbol(Port(), Sheet(), Doc(), violinRest, 1, true); }); }, false},
    };
    // A step to undo and redo.
    InStep([&] { violinRest->SetHidden(1); });
    PasteSource source;
    source.document = Doc();
    for (const Case& c : cases) {
        MarkAll();
        Copy();
        ASSERT_TRUE(Lists().IsNotEmpty()) << c.what;
        ASSERT_TRUE(ClipboardReferencesAreLive(source)) << c.what;
        c.act();
        EXPECT_TRUE(Lists().IsNotEmpty()) << c.what;
        EXPECT_EQ(ClipboardReferencesAreLive(source), c.stands) << c.what;
        Show();
    }
    // A step of another document leaves them.
    MarkAll();
    Copy();
    NewMemoryPool* other = Manager().NewPool(0);
    NewMemoryPool* sourcePool = &Pool();
    Manager().SetCurrentPool(other);
    InStep([] {});
    Manager().SetCurrentPool(sourcePool);
    EXPECT_TRUE(Lists().IsNotEmpty());
    Manager().DeletePool(other);
    // Closing the source window forgets it.
    window.reset();
    EXPECT_EQ(Lists().sourceWindow, nullptr);
    EXPECT_FALSE(Lists().IsNotEmpty());
}
