// "Liaisons" through the command layer: the selected equal notes of
// consecutive chords of a voice are tied, a second run unties them with the
// handles the window shows for them, and one Undo restores every byte.
#include "MarkedPage.h"
#include "NoteHeadClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "display/handles/TieValueCP.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/coordinates/TieValueCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/TrackedAllocation.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

namespace {

constexpr int16_t kE4 = 1;
constexpr int16_t kG4 = 3;

class TieCommandTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("ties.zun");
        // Violin staff, one system of three measures:
        //   1: E4 E4 rest E4    2: E4 (grace G4) E4 E#4
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 3, [](ScoreBuilder& score) {
            RecordingPort port;
            Measure* first = score.MeasuresOf(0).at(0);
            Measure* second = score.MeasuresOf(0).at(1);
            score.Clef(&port, first, 0, ClafKinds::kTreble);
            auto chord = [&](Measure* measure, int32_t x, int16_t step, uint8_t code = 0,
                             bool grace = false) {
                ChordSpec spec;
                spec.x = x, spec.steps = {step}, spec.grace = grace;
                if (grace) spec.value = 8;
                Note* note = score.Chord(&port, measure, spec)->FirstStem()->FirstNote();
                note->SetAccidentalCode(code);
            };
            chord(first, 200, kE4);
            chord(first, 400, kE4);
            RestSpec rest;
            rest.x = 600;
            score.Rest(&port, first, rest);
            chord(first, 800, kE4);
            chord(second, 200, kE4);
            chord(second, 400, kG4, 0, true);
            chord(second, 600, kE4);
            chord(second, 800, kE4, 1);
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
    // The notes of the page in score order, the grace note included.
    std::vector<Note*> Notes() {
        std::vector<Note*> notes;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol))
                                for (GenericNote* generic : Children<ChordNoteRel>(chord))
                                    notes.push_back(static_cast<Note*>(generic));
        return notes;
    }
    static std::vector<MarkValue*> MarksOf(Note* note) {
        std::vector<MarkValue*> marks;
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
            if (auto* mark = dynamic_cast<MarkValue*>(attribute)) marks.push_back(mark);
        return marks;
    }
    // The count of tie marks of each note.
    std::vector<size_t> TieMarks() {
        std::vector<size_t> counts;
        for (Note* note : Notes())
            counts.push_back(MarksOf(note).size());
        return counts;
    }
    // The tie between two notes, null when there is none.
    static TieValue* TieOf(Note* first, Note* second) {
        for (MarkValue* a : MarksOf(first))
            for (MarkValue* b : MarksOf(second))
                if (TieValueMarkValueRel::GetTieValue(a) == TieValueMarkValueRel::GetTieValue(b))
                    return TieValueMarkValueRel::GetTieValue(a);
        return nullptr;
    }

    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    QTemporaryDir folder;
};

} // namespace

TEST_F(TieCommandTest, TiesTheSelectedEqualNotesOfConsecutiveChordsAndUntiesThemAgain) {
    EXPECT_TRUE(app->EvaluateCommand(kCmdTies).enabled);
    // Nothing marked: nothing tied.
    ASSERT_TRUE(RunCommand(kCmdTies));
    EXPECT_EQ(TieMarks(), (std::vector<size_t>(7, 0)));

    MarkWholePage(*view);
    const std::vector<uint8_t> untied = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdTies));
    // Notes: E E | E (rest before it) ; E | grace G | E | E#.
    // Tied: the first two; the last of the first measure to the first of the
    // second. Not: across the rest, across the grace chord, to another alteration.
    EXPECT_EQ(TieMarks(), (std::vector<size_t>{1, 1, 1, 1, 0, 0, 0}));
    const std::vector<Note*> notes = Notes();
    TieValue* first = TieOf(notes[0], notes[1]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetDirection(), TieValue::kAutomatic); // one voice, single-voice switch on
    EXPECT_EQ(first->FirstNote(), notes[0]);
    EXPECT_EQ(first->GetThickness(), 10);
    const std::vector<uint8_t> tied = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), untied);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), tied);

    // The tie's handle is shown; untying takes it out of the window.
    first = TieOf(notes[0], notes[1]);
    System* system = Children<PageSystemRel>(view->GetPage()).Next();
    const Point at = TieValueCP::PlaceFor(view->GetPort(), first);
    view->AddControlPoint(
        TrackedCreate<TieValueCP>("TieCommandTest", __LINE__, at.h, at.v, TieValueCrd(first),
                                  SystemCrd(view->WindowZuna::GetDocument(), view->GetPage(), system)));
    ASSERT_NE(view->FindControlPointBoundTo(first), nullptr);
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdTies));
    EXPECT_EQ(TieMarks(), (std::vector<size_t>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(view->FindControlPointBoundTo(first), nullptr);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), tied);
}

TEST_F(TieCommandTest, WithTheSingleVoiceSwitchOffATieTakesItsVoicesForcedDirection) {
    auto* voices = DocumentPreferencesRel::Get<VoicePref>(view->WindowZuna::GetDocument());
    ASSERT_NE(voices, nullptr);
    voices->SetSingleVoiceOff(0);
    // Voice 1's tie flag: clear puts its ties below, set above, alone on its staff or not.
    for (uint8_t up : {0, 1}) {
        uint8_t flags[VoicePref::kVoices];
        voices->GetTieFlags(flags);
        flags[0] = up;
        voices->SetTieFlags(flags);
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(kCmdTies));
        const std::vector<Note*> notes = Notes();
        TieValue* tie = TieOf(notes[0], notes[1]);
        ASSERT_NE(tie, nullptr) << int(up);
        EXPECT_EQ(tie->GetDirection(), up ? TieValue::kAbove : TieValue::kBelow);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
    }
}

TEST_F(TieCommandTest, NotesChosenByClicksAreTiedOrTheCommandSaysWhyNot) {
    view->resize(700, 900);
    view->UpdateNow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    const std::vector<Note*> notes = Notes();
    // Notes: E E | E (rest before it) ; E | grace G | E | E#.
    const struct {
        const char* what;
        std::vector<size_t> clicked; // the first clicked, the others with Shift
        bool tied;
        const char* says; // the start of the message, none when tied
    } cases[] = {
        {"two equal neighbours", {0, 1}, true, nullptr},
        {"one note", {1}, false, "Aucune liaison\u00a0: choisissez les notes"},
        {"a rest between", {1, 2}, false, "Aucune liaison\u00a0: une liaison joint deux notes"},
        {"another alteration", {5, 6}, false, "Aucune liaison\u00a0: une liaison joint deux notes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool shift = false;
        for (size_t k : c.clicked) {
            ClickNoteHead(view, notes[k], shift);
            shift = true;
        }
        messages.clear();
        const std::vector<uint8_t> before = SavedBytes();
        ASSERT_TRUE(RunCommand(kCmdTies));
        const size_t last = c.clicked.back();
        EXPECT_EQ(TieOf(notes[c.clicked.front()], notes[last]) != nullptr, c.tied);
        if (c.tied) {
            EXPECT_TRUE(messages.empty());
            ASSERT_TRUE(RunCommand(kCmdEditUndo));
            EXPECT_EQ(SavedBytes(), before);
            continue;
        }
        EXPECT_EQ(SavedBytes(), before);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(c.says, 0), 0u) << messages[0];
    }
}
