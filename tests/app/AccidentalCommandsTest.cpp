// "Enharmonique" on a marked page through the command route: each marked note
// is respelled with the neighbouring letter at the same pitch, so what is
// heard stays; the heads of a chord keep the stem's order and sides; one
// Undo takes the command back byte for byte, Redo and a reopen give it again.
#include "MarkedPage.h"
#include "ShellFixture.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/NoteCommands.h"
#include "edit/notes/ArticulationCommand.h"
#include "edit/notes/ImpliedAccidental.h"
#include "midi/TimelineCheck.h"
#include "model/notes/Articolazione.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

struct WrittenInAccidentalCommands {
    int16_t step;
    uint8_t code;
};

class AccidentalCommandsTest : public ShellFixture {
protected:
    // One measure in the key, one chord per group of notes, at the steps and
    // alterations given.
    void Open(int8_t key, const std::vector<std::vector<WrittenInAccidentalCommands>>& chords) {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("key.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [&](ScoreBuilder& score) {
            RecordingPort port;
            Measure* first = score.MeasuresOf(0).at(0);
            score.Clef(&port, first, 0, ClafKinds::kTreble);
            score.Key(&port, first, 0, ClafKinds::kTreble, key);
            int32_t x = 150;
            for (const std::vector<WrittenInAccidentalCommands>& written : chords) {
                ChordSpec spec;
                spec.x = x, spec.steps.clear();
                x += 200;
                for (const WrittenInAccidentalCommands& w : written)
                    spec.steps.push_back(w.step);
                ChordSymbol* chord = score.Chord(&port, first, spec);
                for (GenericNote* note : Children<StemNoteRel>(chord->FirstStem()))
                    for (const WrittenInAccidentalCommands& w : written)
                        if (static_cast<Note*>(note)->GetStep() == w.step)
                            static_cast<Note*>(note)->SetAccidentalCode(w.code);
            }
        }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        TimelineCheck::Rebuild(view->WindowZuna::GetDocument());
    }
    void TearDown() override {
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }
    // The notes of the page in the order of their stems.
    std::vector<Note*> Notes() {
        std::vector<Note*> notes;
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                if (auto* chord = dynamic_cast<ChordSymbol*>(symbol))
                    for (GenericNote* note : Children<StemNoteRel>(chord->FirstStem()))
                        notes.push_back(static_cast<Note*>(note));
        return notes;
    }
    // Step, alteration and side of each note, and the keys heard.
    std::string Written() {
        std::string written;
        for (Note* note : Notes())
            written += std::to_string(note->GetStep()) + ":" + std::to_string(note->GetAccidentalCode()) +
                       (note->GetSide() == Note::kLeftOfStem ? "L " : "R ");
        return written;
    }
    std::vector<std::string> Heard() { return TimelineCheck::Dump(view->WindowZuna::GetDocument()); }
    // "Enharmonique" on the whole page: what it writes, heard as before, undone
    // and redone byte for byte and kept by a reopen.
    std::string Respell() {
        MarkWholePage(*view);
        const std::vector<uint8_t> before = SavedBytes();
        const std::vector<std::string> heard = Heard();
        EXPECT_TRUE(RunCommand(kCmdEnharmonic));
        const std::string written = Written();
        EXPECT_EQ(Heard(), heard);
        EXPECT_TRUE(TimelineCheck::Faults(view->WindowZuna::GetDocument()).empty());
        EXPECT_EQ(DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool()), nullptr);
        const std::vector<uint8_t> after = SavedBytes();
        EXPECT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
        EXPECT_TRUE(RunCommand(kCmdEditRedo));
        EXPECT_EQ(SavedBytes(), after);
        EXPECT_EQ(ReopenedBytes(after), after);
        return written;
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

} // namespace

TEST_F(AccidentalCommandsTest, EachNoteIsRespelledAtTheSamePitch) {
    // D major: F sharp, G flat, E, F natural on the top line.
    Open(2, {{{2, 1}}, {{3, 2}}, {{1, 0}}, {{9, 0}}});
    EXPECT_EQ(Respell(), "3:2L 2:1L 0:3L 10:4L ");
}

TEST_F(AccidentalCommandsTest, TheKeysOwnFlatIsRespelledAsASharpOfTheLetterBelow) {
    // F major: B flat, A, C.
    Open(-1, {{{5, 2}}, {{4, 0}}, {{6, 0}}});
    EXPECT_EQ(Respell(), "4:1L 3:3L 5:1L ");
}

// F sharp and G a second apart become G flat and F double sharp: the heads
// change places, and the stem keeps its notes from the highest down, the
// lower head of the second left of the stem that points up.
TEST_F(AccidentalCommandsTest, TheHeadsOfASecondThatChangePlacesKeepTheStemsOrderAndSides) {
    Open(0, {{{3, 0}, {2, 1}}});
    EXPECT_EQ(Written(), "3:0R 2:1L ");
    EXPECT_EQ(Respell(), "3:2R 2:3L ");
}
