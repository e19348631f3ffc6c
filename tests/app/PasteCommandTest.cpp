// Edit > "Coller" through the command route: the music copied from the page
// goes in at the caret as one step, undone and redone byte for byte; a paste
// that a full measure refuses says so and leaves the document as it was.
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/PageRangeCommand.h"
#include "display/InsertionCaret.h"
#include "edit/ClipboardLists.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "store/PoolLayout.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include <vector>

namespace {

// The head size of the first measure's notes, percent of a normal head.
constexpr int32_t kCueSize = 70;

class PasteCommandTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("paste.zun");
        // Two chords of a second on the violin staff of the first measure
        // (their heads on both sides of the stem), the heads at cue size; the
        // second measure holds four quarters, the third nothing.
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 3, [](ScoreBuilder& score) {
            RecordingPort port;
            score.Time(&port, score.MeasuresOf(0).at(0), 0, 4, 4);
            for (int32_t x : {100, 400}) {
                ChordSpec spec;
                spec.x = x;
                spec.steps = {int16_t(x / 100), int16_t(x / 100 + 1)};
                VoiceSymbol* chord =
                    ScoreBuilder::ChordOf(score.Chord(&port, score.MeasuresOf(0).at(0), spec));
                for (GenericNote* note : Children<ChordNoteRel>(static_cast<Chords*>(chord)))
                    static_cast<Note*>(note)->SetSize(kCueSize);
            }
            for (int32_t x : {100, 300, 500, 700}) {
                ChordSpec spec;
                spec.x = x;
                score.Chord(&port, score.MeasuresOf(0).at(1), spec);
            }
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    Measure* MeasureAt(int index) {
        System* system = *Children<PageSystemRel>(view->GetPage()).begin();
        int at = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            if (at++ == index) return measure;
        return nullptr;
    }
    // The head sides of the notes of the violin staff's chords in the measure, in order.
    std::vector<int> HeadSidesIn(int index) {
        MeasureStaff* violin = *Children<MeasureMeasureStaffRel>(MeasureAt(index)).begin();
        std::vector<int> sides;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(violin))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol))
                    for (GenericNote* note : Children<ChordNoteRel>(chord))
                        if (auto* head = dynamic_cast<Note*>(note)) sides.push_back(head->GetSide());
        return sides;
    }
    // The head sizes of the notes of the violin staff's chords in the measure, in order.
    std::vector<int32_t> HeadSizesIn(int index) {
        MeasureStaff* violin = *Children<MeasureMeasureStaffRel>(MeasureAt(index)).begin();
        std::vector<int32_t> sizes;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(violin))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol))
                    for (GenericNote* note : Children<ChordNoteRel>(chord))
                        if (auto* head = dynamic_cast<Note*>(note)) sizes.push_back(head->GetSize());
        return sizes;
    }
    int SymbolsIn(int index) {
        MeasureStaff* violin = *Children<MeasureMeasureStaffRel>(MeasureAt(index)).begin();
        int count = 0;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(violin))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                count += symbol != nullptr;
        return count;
    }
    // Marks the first measure's music and runs the command ("Copier", "Couper").
    void TakeTheFirstMeasure(int command) { TakeTheMeasure(0, command); }
    // Marks the music of the measure of the index and runs the command.
    void TakeTheMeasure(int index, int command) {
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        Measure* first = MeasureAt(index);
        System* system = SystemMeasureRel::GetSystem(first);
        Page* page = view->GetPage();
        const int32_t left = page->GetLeftMargin() + (first->GetLeft() - system->GetLeft());
        WRegion* area = view->GetPort()->NewRegion();
        Point topLeft{left + 1, system->GetTop() - 1000};
        Point bottomRight{left + first->GetWidth() - 1, system->GetTop() + 2500};
        view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
        view->GetPort()->SetSelection(area);
        ASSERT_TRUE(RunCommand(command));
    }
    // Places the caret on the violin staff of the measure at thousandths of its width.
    void CaretAt(int index, int32_t thousandths) {
        Measure* measure = MeasureAt(index);
        System* system = SystemMeasureRel::GetSystem(measure);
        Page* page = view->GetPage();
        int32_t h = page->GetLeftMargin() + (measure->GetLeft() - system->GetLeft()) + 1 +
                    measure->GetWidth() * thousandths / 1000;
        int32_t v = system->GetTop() + 200;
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), page, h, v);
        view->GetCaret()->Enable();
        ASSERT_EQ(view->GetCaret()->GetCoordinate()->measure, measure);
    }

    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    QTemporaryDir folder;
};

} // namespace

TEST_F(PasteCommandTest, ColleCopiesTheMusicAtTheCaretInOneStepUndoneAndRedoneByteForByte) {
    TakeTheFirstMeasure(kCmdEditCopy);
    ASSERT_TRUE(ClipboardLists::Instance().voiceSymbols.IsNotEmpty());
    EXPECT_TRUE(app->EvaluateCommand(kCmdEditPaste).enabled);
    CaretAt(2, 0);
    const std::vector<uint8_t> before = SavedBytes();

    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(SymbolsIn(2), 2);
    EXPECT_EQ(SymbolsIn(0), 2);
    const std::vector<uint8_t> after = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), after);
}

TEST_F(PasteCommandTest, APasteIntoAFullMeasureIsRefusedWithItsMessageAndChangesNothing) {
    TakeTheFirstMeasure(kCmdEditCopy);
    CaretAt(1, 350);
    const std::vector<uint8_t> before = SavedBytes();

    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Impossible de coller, la mesure est pleine!");
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(SymbolsIn(1), 4);
    EXPECT_FALSE(app->EvaluateCommand(kCmdEditUndo).enabled);
}

TEST_F(PasteCommandTest, CutMusicIsPastedElsewhereAndCanBePastedAgain) {
    TakeTheFirstMeasure(kCmdEditCut);
    ASSERT_TRUE(ClipboardLists::Instance().pendingCut);
    EXPECT_EQ(SymbolsIn(0), 0);
    CaretAt(2, 0);
    const std::vector<uint8_t> before = SavedBytes();

    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(SymbolsIn(2), 2);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_TRUE(ClipboardLists::Instance().pendingCut) << "undoing the paste keeps the cut";
    CaretAt(0, 0);
    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    EXPECT_EQ(SymbolsIn(0), 2);
}

// The chords of the current pool, counted object by object (those the score
// holds and any others left in it).
int ChordObjectsInThePool() {
    NewMemoryPool& pool = *MemoryManager::Instance()->CurrentPoolOrNull();
    pool.SetIterationEnd();
    int count = 0;
    for (void* chunk = pool.FirstChunk(); chunk; chunk = pool.NextChunk(chunk)) {
        const int16_t header = NewMemoryPool::HeaderOf(chunk);
        if (header <= 0 || header == kHoleHeader || header == kEndOfBlockMarker) continue;
        count += std::strcmp(pool.ClassRecordOf(chunk)->Name(), "Chord") == 0;
    }
    return count;
}

TEST_F(PasteCommandTest, ASaveWhileACutIsPendingStoresOnlyTheScore) {
    TakeTheFirstMeasure(kCmdEditCut);
    ASSERT_TRUE(ClipboardLists::Instance().pendingCut);
    ASSERT_EQ(ChordObjectsInThePool(), 6) << "the two cut chords wait in the pool for a paste";
    const QString path = folder.filePath("saved-during-a-cut.zun");
    // Saved as a copy: the window keeps its file, and opening the copy reads it.
    ASSERT_TRUE(document->DoSave(path, false));
    // The save leaves the cut music to paste.
    CaretAt(2, 0);
    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    EXPECT_EQ(SymbolsIn(2), 2);
    EXPECT_TRUE(messages.empty());
    // The file holds the four chords of the second measure, not the cut ones.
    ASSERT_NE(app->OpenDocument(path), nullptr);
    EXPECT_EQ(ChordObjectsInThePool(), 4);
}

TEST_F(PasteCommandTest, AfterTheCopiedMusicWasErasedColleSaysItCannot) {
    TakeTheFirstMeasure(kCmdEditCopy);
    TakeTheFirstMeasure(kCmdEditErase);
    EXPECT_EQ(SymbolsIn(0), 0);
    CaretAt(2, 0);
    ASSERT_TRUE(document->DoSave(folder.filePath("erased.zun"), true));
    ASSERT_FALSE(document->IsModified());
    const std::vector<uint8_t> before = SavedBytes();

    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Opération 'Coller' invalide");
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(SymbolsIn(2), 0);
    // The refusal is no edit: the saved document is not marked modified and
    // Undo still takes back the erasure.
    EXPECT_FALSE(document->IsModified());
    EXPECT_TRUE(app->EvaluateCommand(kCmdEditUndo).enabled);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SymbolsIn(0), 2);
}

TEST_F(PasteCommandTest, PastedChordsWithSecondsKeepTheirHeadsOnBothSidesOfTheStem) {
    const std::vector<int> source = HeadSidesIn(0);
    ASSERT_EQ(source.size(), 4u);
    ASSERT_NE(source[0], source[1]) << "the fixture's chords hold a second";
    for (int command : {kCmdEditCopy, kCmdEditCut}) {
        TakeTheFirstMeasure(command);
        CaretAt(2, 0);
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        EXPECT_EQ(HeadSidesIn(2), source) << command;
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
    }
}

// Cue-size heads pasted from a copy or a cut keep their size, in the file too.
TEST_F(PasteCommandTest, PastedHeadsKeepTheirSize) {
    const std::vector<int32_t> cue(4, kCueSize);
    ASSERT_EQ(HeadSizesIn(0), cue);
    for (int command : {kCmdEditCopy, kCmdEditCut}) {
        TakeTheFirstMeasure(command);
        CaretAt(2, 0);
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        EXPECT_EQ(HeadSizesIn(2), cue) << command;
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_TRUE(ReopenedBytes(after) == after) << command;
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(HeadSizesIn(2).empty()) << command;
    }
}

// Undo of a cut puts the music back, and Redo takes it out again: the
// clipboard holds it pending as after the cut, for as many pastes as wanted.
// In between there is nothing to paste.
TEST_F(PasteCommandTest, TheUndoOfACutIsRedoneAndTheMusicWaitsForAPasteAgain) {
    {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }
    const std::vector<uint8_t> before = SavedBytes();
    TakeTheFirstMeasure(kCmdEditCut);
    ClipboardLists& lists = ClipboardLists::Instance();
    ASSERT_TRUE(lists.pendingCut);
    const std::vector<uint8_t> cut = SavedBytes();

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(SymbolsIn(0), 2);
    EXPECT_FALSE(lists.pendingCut) << "the music stands in the score again";
    // Meanwhile nothing is pasted, and the Redo stays.
    CaretAt(2, 0);
    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    EXPECT_EQ(SavedBytes(), before);
    ASSERT_TRUE(app->EvaluateCommand(kCmdEditRedo).enabled);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), cut);
    EXPECT_EQ(SymbolsIn(0), 0);
    EXPECT_TRUE(lists.pendingCut);
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);

    for (int measure : {2, 0}) {
        CaretAt(measure, 0);
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        EXPECT_EQ(SymbolsIn(measure), 2) << "measure " << measure;
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    // The next copy ends the cut: its music goes for good, the pasted music stays.
    TakeTheFirstMeasure(kCmdEditCopy);
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    EXPECT_EQ(SymbolsIn(0), 2);
}

// Once another step follows the Undo of a cut, its Redo is gone, and with it
// the music kept for the Redo: a paste then inserts nothing, as right after
// the Undo, instead of pasting the cut music as a copy.
TEST_F(PasteCommandTest, AfterAnotherStepFollowsTheUndoOfACutThereIsNothingToPaste) {
    TakeTheFirstMeasure(kCmdEditCut);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    view->GetPort()->DeleteSelection();
    const std::vector<uint8_t> undone = SavedBytes();
    TakeTheFirstMeasure(kCmdSharp);
    const std::vector<uint8_t> edited = SavedBytes();
    ASSERT_NE(edited, undone) << "the sharps are a step of their own";
    EXPECT_FALSE(app->EvaluateCommand(kCmdEditRedo).enabled);
    view->GetPort()->DeleteSelection();
    CaretAt(2, 0);
    const int symbols = SymbolsIn(2);
    RunCommand(kCmdEditPaste);
    EXPECT_EQ(SavedBytes(), edited);
    EXPECT_EQ(SymbolsIn(2), symbols);
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
}

// A step that changes nothing, right after a step that did, leaves that step
// to Undo and Redo: a cut that finds nothing marked after a paste, a command
// that finds nothing to change after a cut. The clipboard follows the step
// Undo really takes back, so no cut stays pending over music that stands in
// the score again.
TEST_F(PasteCommandTest, AStepThatChangesNothingLeavesUndoAndRedoToTheStepBefore) {
    const struct {
        const char* name;
        int stepBefore; // kCmdEditPaste of the first measure's copy, or kCmdEditCut of it
        int changesNothing;
    } cases[] = {
        {"a cut of nothing after a paste", kCmdEditPaste, kCmdEditCut},
        {"a sharp of nothing after a cut", kCmdEditCut, kCmdSharp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardLists& lists = ClipboardLists::Instance();
        if (c.stepBefore == kCmdEditPaste) {
            TakeTheFirstMeasure(kCmdEditCopy);
            CaretAt(2, 0);
        }
        const std::vector<uint8_t> before = SavedBytes();
        if (c.stepBefore == kCmdEditPaste)
            ASSERT_TRUE(RunCommand(kCmdEditPaste));
        else
            TakeTheFirstMeasure(kCmdEditCut);
        const std::vector<uint8_t> after = SavedBytes();
        ASSERT_NE(after, before);
        view->GetPort()->DeleteSelection();

        ASSERT_TRUE(RunCommand(c.changesNothing));
        EXPECT_EQ(SavedBytes(), after);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
        // Music that is back in the score is no cut's to delete.
        ASSERT_FALSE(lists.pendingCut && lists.IsNotEmpty());
        ASSERT_TRUE(app->EvaluateCommand(kCmdEditRedo).enabled);
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(SavedBytes(), after);
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
    }
    // A copy ends whatever the clipboard holds; the score stays sound.
    TakeTheFirstMeasure(kCmdEditCopy);
    EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
    EXPECT_EQ(SymbolsIn(0), 2);
}

// A copy made while a cut is pending lets go of the cut music for good, but
// changes nothing the user sees: Undo and Redo stay as they were. Right after
// the cut, Undo still gives the music back; after a paste of it, Undo still
// takes the paste back and Redo gives it again; after that paste was undone,
// Redo still gives it.
TEST_F(PasteCommandTest, ACopyWhileACutIsPendingLeavesUndoAndRedoAsTheyWere) {
    enum class After { kCut, kPaste, kUndonePaste };
    for (After after : {After::kCut, After::kPaste, After::kUndonePaste}) {
        SCOPED_TRACE(int(after));
        // Each case in a score of its own, as it was written.
        const QString copy = folder.filePath(QStringLiteral("copy-%1.zun").arg(int(after)));
        ASSERT_TRUE(QFile::copy(folder.filePath("paste.zun"), copy));
        view = OpenShownScore(copy);
        ASSERT_NE(view, nullptr);
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        const std::vector<uint8_t> before = SavedBytes();
        TakeTheFirstMeasure(kCmdEditCut);
        view->GetPort()->DeleteSelection();
        const std::vector<uint8_t> cut = SavedBytes();
        ASSERT_TRUE(ClipboardLists::Instance().pendingCut);
        if (after != After::kCut) {
            CaretAt(2, 0);
            ASSERT_TRUE(RunCommand(kCmdEditPaste));
            ASSERT_EQ(SymbolsIn(2), 2);
        }
        if (after == After::kUndonePaste) ASSERT_TRUE(RunCommand(kCmdEditUndo));
        const bool couldUndo = view->CanUndo(), couldRedo = view->CanRedo();

        TakeTheFirstMeasure(kCmdEditCopy);
        EXPECT_FALSE(ClipboardLists::Instance().pendingCut);
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        EXPECT_EQ(view->CanUndo(), couldUndo);
        EXPECT_EQ(view->CanRedo(), couldRedo);
        switch (after) {
        case After::kCut:
            ASSERT_TRUE(RunCommand(kCmdEditUndo));
            EXPECT_EQ(SavedBytes(), before) << "the cut music is back";
            ASSERT_TRUE(RunCommand(kCmdEditRedo));
            EXPECT_EQ(SymbolsIn(0), 0) << "and goes again";
            break;
        case After::kPaste:
            ASSERT_TRUE(RunCommand(kCmdEditUndo));
            EXPECT_EQ(SavedBytes(), cut) << "the paste is taken back";
            ASSERT_TRUE(RunCommand(kCmdEditRedo));
            EXPECT_EQ(SymbolsIn(2), 2) << "and given again";
            break;
        case After::kUndonePaste:
            EXPECT_EQ(SavedBytes(), cut);
            ASSERT_TRUE(RunCommand(kCmdEditRedo));
            EXPECT_EQ(SymbolsIn(2), 2) << "the paste is given again";
            break;
        }
        EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
        EXPECT_EQ(SymbolsIn(0), 0);
    }
}

// A paste that a full measure refuses after it began to write (the second
// measure's four quarters pasted before the two chords of the first: two go
// in, the third finds the measure full) leaves the score as it was, and the
// step before it is still the one Undo takes back.
TEST_F(PasteCommandTest, ARefusedPasteLeavesTheStepBeforeItToUndo) {
    {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }
    const std::vector<uint8_t> before = SavedBytes();
    TakeTheFirstMeasure(kCmdSharp);
    const std::vector<uint8_t> sharps = SavedBytes();
    ASSERT_NE(sharps, before);
    TakeTheMeasure(1, kCmdEditCopy);
    CaretAt(0, 0);

    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Impossible de coller, la mesure est pleine!");
    EXPECT_EQ(SavedBytes(), sharps);
    ASSERT_TRUE(app->EvaluateCommand(kCmdEditUndo).enabled);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}
