// Copy, cut and paste through the command route over other edits: a cut
// stays to paste when other music is edited before the paste, a copy pastes
// as often as wanted, a pasted tie goes to the note right after it or to
// none, and a paste with nothing to paste says nothing. After every command
// the document is sound, one Undo gives back its bytes, and it reopens the same.
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/InsertionCaret.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/TieLinks.h"

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

class ClipboardKeepsMusicTest : public ShellFixture {
protected:
    // Vertical bands of the staves, page units from the system's top: the
    // violin staff with room for its stems, and the treble staff of the piano.
    static constexpr int32_t kViolinBandTop = -300;
    static constexpr int32_t kViolinBandBottom = 600;
    static constexpr int32_t kTrebleBandTop = 650;
    static constexpr int32_t kTrebleBandBottom = 1450;
    static constexpr int32_t kOnTheViolinStaff = 200;
    static constexpr int kMeasures = 4;
    static constexpr int kViolin = 0;
    static constexpr int kTreble = 1;
    // The staff step of every note of the tie score.
    static constexpr int16_t kTiedStep = 4;

    static ChordSymbol* AddChord(ScoreBuilder& score, int measure, int docStaff, int32_t x,
                                 int16_t step = 5) {
        RecordingPort port;
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.steps = {step};
        return score.Chord(&port, score.MeasuresOf(0).at(size_t(measure)), spec);
    }

    static Note* NoteOf(ChordSymbol* chordSymbol) {
        Stem* stem = *Children<ChordSymbolStemRel>(chordSymbol).begin();
        return dynamic_cast<Note*>(*Children<StemNoteRel>(stem).begin());
    }

    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    void Open(const std::function<void(ScoreBuilder&)>& music) {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QString("clipboard-%1.zun").arg(++opened));
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, kMeasures, [&](ScoreBuilder& score) {
            RecordingPort port;
            score.Time(&port, score.MeasuresOf(0).at(0), 0, 4, 4);
            music(score);
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        messages.clear();
    }
    void CloseScore() {
        view->GetPort()->DeleteSelection();
        app->m_pDocTemplate->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        document = nullptr;
        view = nullptr;
    }
    // Violin: two chords in the first measure, two in the second, one in the
    // third, the fourth empty; one chord on the treble staff of the first.
    void OpenMeasuresScore() {
        Open([](ScoreBuilder& score) {
            for (auto [measure, x] : {std::pair{0, 100}, {0, 400}, {1, 100}, {1, 500}, {2, 300}})
                AddChord(score, measure, kViolin, x);
            AddChord(score, 0, kTreble, 500);
        });
    }

    System* TheSystem() { return *Children<PageSystemRel>(view->GetPage()).begin(); }
    Measure* MeasureAt(int index) {
        int at = 0;
        for (Measure* measure : Children<SystemMeasureRel>(TheSystem()))
            if (at++ == index) return measure;
        return nullptr;
    }
    MeasureStaff* StaffOf(int measure, int docStaff) {
        int at = 0;
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(MeasureAt(measure)))
            if (at++ == docStaff) return measureStaff;
        return nullptr;
    }
    std::vector<Chords*> ChordsIn(int measure, int docStaff) {
        std::vector<Chords*> chords;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(StaffOf(measure, docStaff)))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    }
    int ChordCount(int measure, int docStaff) { return int(ChordsIn(measure, docStaff).size()); }
    std::vector<int> ViolinCounts() {
        std::vector<int> counts;
        for (int measure = 0; measure < kMeasures; ++measure)
            counts.push_back(ChordCount(measure, kViolin));
        return counts;
    }
    // The page x of a point at thousandths of the measure's width.
    int32_t PageX(int measure, int32_t thousandths) {
        Measure* at = MeasureAt(measure);
        return view->GetPage()->GetLeftMargin() + (at->GetLeft() - TheSystem()->GetLeft()) +
               at->GetWidth() * thousandths / 1000;
    }
    // Marks an area of the page as the selection: from the start of one measure
    // to the given thousandths of another, over a band of the system.
    void Mark(int fromMeasure, int toMeasure, int32_t toThousandths, int32_t bandTop, int32_t bandBottom) {
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        WRegion* area = view->GetPort()->NewRegion();
        Point topLeft{PageX(fromMeasure, 0) + 1, TheSystem()->GetTop() + bandTop};
        Point bottomRight{PageX(toMeasure, toThousandths) - 1, TheSystem()->GetTop() + bandBottom};
        view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
        view->GetPort()->SetSelection(area);
    }
    void MarkViolin(int fromMeasure, int toMeasure) {
        Mark(fromMeasure, toMeasure, 1000, kViolinBandTop, kViolinBandBottom);
    }
    void EraseTheTrebleMeasure() {
        Mark(0, 0, 1000, kTrebleBandTop, kTrebleBandBottom);
        RunChecked(kCmdEditErase);
        EXPECT_EQ(ChordCount(0, kTreble), 0);
    }
    void CaretAt(int measure, int32_t thousandths) {
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), view->GetPage(),
                                 PageX(measure, thousandths) + 1, TheSystem()->GetTop() + kOnTheViolinStaff);
        view->GetCaret()->Enable();
        ASSERT_EQ(view->GetCaret()->GetCoordinate()->measure, MeasureAt(measure));
    }

    // The document check finds no fault, and the document saved and opened
    // again is the same.
    void ExpectSoundDocument(const std::string& after) {
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        EXPECT_EQ(fault ? std::string(fault) : std::string(), "") << after;
        const std::vector<uint8_t> bytes = SavedBytes();
        EXPECT_TRUE(ReopenedBytes(bytes) == bytes) << "reopened " << after;
    }
    // Runs an undoable command and checks the document after it, after its
    // Undo (the bytes of before) and after its Redo (the bytes of after).
    void RunChecked(int command) {
        const std::vector<uint8_t> before = SavedBytes();
        ASSERT_TRUE(RunCommand(command));
        ExpectSoundDocument("the command " + std::to_string(command));
        const std::vector<uint8_t> after = SavedBytes();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(SavedBytes() == before) << "Undo of " << command;
        ExpectSoundDocument("Undo of " + std::to_string(command));
        ASSERT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_TRUE(SavedBytes() == after) << "Redo of " << command;
    }
    // Pastes at the caret with its checks; nothing is said.
    void PasteChecked() {
        RunChecked(kCmdEditPaste);
        EXPECT_EQ(messages, std::vector<std::string>{});
    }

    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    QTemporaryDir folder;
    int opened = 0;
};

} // namespace

TEST_F(ClipboardKeepsMusicTest, CutMeasuresStayToPasteAfterAnEditOfAnotherStaffAndItsUndo) {
    const std::vector<int> music{2, 2, 1, 0};
    for (bool undoTheEdit : {false, true}) {
        SCOPED_TRACE(undoTheEdit ? "the other edit undone" : "the other edit kept");
        OpenMeasuresScore();
        ASSERT_EQ(ViolinCounts(), music);
        MarkViolin(0, 2);
        ASSERT_TRUE(RunCommand(kCmdEditCut));
        ExpectSoundDocument("the cut");
        ASSERT_EQ(ViolinCounts(), (std::vector<int>{0, 0, 0, 0}));
        EraseTheTrebleMeasure();
        if (undoTheEdit) {
            ASSERT_TRUE(RunCommand(kCmdEditUndo));
            EXPECT_EQ(ChordCount(0, kTreble), 1);
            EXPECT_EQ(ViolinCounts(), (std::vector<int>{0, 0, 0, 0})) << "the undo leaves the cut as it was";
        }

        CaretAt(0, 0);
        PasteChecked();
        EXPECT_EQ(ViolinCounts(), music);
        // The same cut goes in again elsewhere.
        CaretAt(1, 0);
        PasteChecked();
        EXPECT_EQ(ViolinCounts(), (std::vector<int>{2, 4, 3, 1}));
        CloseScore();
    }
}

TEST_F(ClipboardKeepsMusicTest, ACopyIsPastedAgainAfterAPasteItsUndoOrAnEditOfAnotherStaff) {
    const std::vector<std::pair<const char*, std::function<void()>>> between{
        {"paste and Undo",
         [this] {
             CaretAt(3, 0);
             PasteChecked();
             ASSERT_TRUE(RunCommand(kCmdEditUndo));
             EXPECT_EQ(ChordCount(3, kViolin), 0);
         }},
        {"an erasure on the treble staff", [this] { EraseTheTrebleMeasure(); }},
    };
    for (const auto& [name, step] : between) {
        SCOPED_TRACE(name);
        OpenMeasuresScore();
        MarkViolin(0, 0);
        ASSERT_TRUE(RunCommand(kCmdEditCopy));
        step();

        CaretAt(3, 0);
        PasteChecked();
        EXPECT_EQ(ViolinCounts(), (std::vector<int>{2, 2, 1, 2}));
        CloseScore();
    }
}

TEST_F(ClipboardKeepsMusicTest, APastedTieGoesToTheNextNoteOfItsHeightOrToNone) {
    // The second measure: a note tied to one of the same height; the third:
    // another note of that height; the fourth: the tie to copy, from its
    // first note only.
    Open([](ScoreBuilder& score) {
        LinkTie(NoteOf(AddChord(score, 1, kViolin, 100, kTiedStep)),
                NoteOf(AddChord(score, 1, kViolin, 700, kTiedStep)));
        AddChord(score, 2, kViolin, 100, kTiedStep);
        LinkTie(NoteOf(AddChord(score, 3, kViolin, 100, kTiedStep)),
                NoteOf(AddChord(score, 3, kViolin, 600, kTiedStep)));
    });
    Mark(3, 3, 350, kViolinBandTop, kViolinBandBottom);
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    CaretAt(1, 400);

    PasteChecked();
    const std::vector<Chords*> between = ChordsIn(1, kViolin);
    ASSERT_EQ(between.size(), 3u);
    auto ends = [](Chords* chord) { return TieEndCount(*Children<ChordNoteRel>(chord).begin()); };
    EXPECT_EQ(ends(between[0]), 1);
    EXPECT_EQ(ends(between[1]), 0) << "the next note of its height already ends a tie";
    EXPECT_EQ(ends(between[2]), 1);
    EXPECT_EQ(ends(ChordsIn(2, kViolin).at(0)), 0) << "no tie over the note between";

    // Pasted before a note that starts a tie, the note is tied to it.
    CaretAt(2, 500);
    PasteChecked();
    const std::vector<Chords*> later = ChordsIn(2, kViolin);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(ends(later[0]), 0) << "the measure's own note comes before the pasted one";
    EXPECT_EQ(ends(later[1]), 1) << "tied to the first note of the fourth measure";
    EXPECT_EQ(ends(ChordsIn(3, kViolin).at(0)), 2) << "it ends the pasted tie and starts its own";
}

TEST_F(ClipboardKeepsMusicTest, NothingToPasteChangesNothingAndSaysNothing) {
    const std::vector<std::pair<const char*, int>> emptied{
        {"a copy of an empty area", kCmdEditCopy},
        {"a cut taken back by Undo", kCmdEditCut},
    };
    for (const auto& [name, command] : emptied) {
        SCOPED_TRACE(name);
        OpenMeasuresScore();
        MarkViolin(command == kCmdEditCopy ? 3 : 0, command == kCmdEditCopy ? 3 : 2);
        ASSERT_TRUE(RunCommand(command));
        if (command == kCmdEditCut) {
            ASSERT_TRUE(RunCommand(kCmdEditUndo));
        }
        CaretAt(3, 0);
        const std::vector<uint8_t> before = SavedBytes();

        ASSERT_TRUE(RunCommand(kCmdEditPaste));
        EXPECT_EQ(messages, std::vector<std::string>{});
        EXPECT_TRUE(SavedBytes() == before);
        EXPECT_EQ(ViolinCounts(), (std::vector<int>{2, 2, 1, 0}));
        CloseScore();
    }
}

TEST_F(ClipboardKeepsMusicTest, ACutAfterAPendingCutIsUndoneToTheBytesBeforeIt) {
    struct Case {
        const char* name;
        int measure;
    };
    // The second cut takes the chord of the third measure, or nothing from the empty fourth.
    for (const Case& second : {Case{"a cut of other music", 2}, Case{"a cut of an empty measure", 3}}) {
        SCOPED_TRACE(second.name);
        OpenMeasuresScore();
        MarkViolin(0, 1);
        ASSERT_TRUE(RunCommand(kCmdEditCut));
        MarkViolin(second.measure, second.measure);
        RunChecked(kCmdEditCut);
        CloseScore();
    }
}
