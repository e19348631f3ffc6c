// What a click on a note does, as a musician means it, through the started
// program, on a violin's measure of four quarters:
// - "Changer les durées" changes a note chosen by a click with the arrow, as
//   it changes a marked range, and says in the status bar that the measure is
//   no longer full (no rest takes the time a shorter note gives back);
// - a quarter clicked a little left of a quarter's head joins its chord, as a
//   click on the head does: it does not make a chord of its own at an earlier
//   moment, which would push the quarter on to the next beat;
// - a head clicked where the chord already holds that note adds nothing (no
//   doubled head), says why in the status bar and leaves the score and its
//   Undo as they were.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "ShellClicks.h"
#include "ShellFixture.h"

#include "app/SymbolPalette.h"
#include "dialogs/commands/DCambiaDurate.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QStatusBar>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

constexpr int32_t kQuarterXsInClicks[] = {100, 300, 500, 700};
constexpr int16_t kQuarterStepInClicks = 5; // the middle line
constexpr int16_t kOtherStepInClicks = 9;   // two line spaces higher
constexpr size_t kEighthButtonInClicks = 4; // of "Changer les durées"

class ClickedNoteEditsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("quarters.zun");
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& score, GraphicPort* port) {
            // Stems up and down in turn: a head right of its stem too.
            for (size_t i = 0; i < std::size(kQuarterXsInClicks); ++i) {
                ChordSpec chord;
                chord.x = kQuarterXsInClicks[i], chord.steps = {kQuarterStepInClicks};
                chord.direction = uint8_t(i % 2 == 0 ? 1 : 0);
                score.Chord(port, score.MeasuresOf(0).at(0), chord);
            }
        }));
        view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(RunCommand(kCmdZoom100));
        view->UpdateNow();
        view->ClearUndo();
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    MeasureStaff* Cell() const {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        return Children<MeasureMeasureStaffRel>(Children<SystemMeasureRel>(system).Next()).Next();
    }
    std::vector<Chords*> Quarters() const {
        std::vector<Chords*> chords;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(Cell()))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    }
    static Note* FirstNote(Chords* chord) {
        return dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next());
    }
    static int Heads(Chords* chord) {
        int heads = 0;
        for (GenericNote* note : Children<ChordNoteRel>(chord)) {
            (void)note;
            ++heads;
        }
        return heads;
    }
    // A quarter clicked from the palette at the page x on the step.
    void ClickQuarter(int32_t x, int16_t step) {
        if (!frame->Palette(CMainFrame::kNotes)->isVisible()) {
            ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        }
        ASSERT_TRUE(PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes)),
                                       kCmdToolQuarterNote));
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        const Staff* staff = Cell()->GetStaff();
        const int32_t y = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
        frame->statusBar()->clearMessage();
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, x, y)));
        view->UpdateNow();
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

// Each quarter in turn, its stem up or down, chosen by a click with the arrow
// and made an eighth. Before, a head right of its stem (a stem down) was
// tested at the first unit past the chord's bounds, which the click marks,
// and the command changed nothing.
TEST_F(ClickedNoteEditsTest, ChangerLesDureesChangesANoteChosenByAClick) {
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    for (size_t clicked = 0; clicked < std::size(kQuarterXsInClicks); ++clicked) {
        SCOPED_TRACE("quarter " + std::to_string(clicked));
        view->GetPort()->DeleteSelection();
        ClickNoteHead(view, FirstNote(Quarters().at(clicked)));
        EXPECT_TRUE(DriveModalDialog<DCambiaDurate>(
            [&] { ASSERT_TRUE(RunCommand(kCmdChangeDurations)); },
            [](DCambiaDurate& dialog) {
                ClickItem(dialog, DCambiaDurate::kValueButtons[kEighthButtonInClicks]);
                ClickItem(dialog, ui::kIdOk);
            }));
        std::vector<uint8_t> values, expected;
        for (Chords* chord : Quarters()) {
            values.push_back(chord->GetValueCode());
            expected.push_back(expected.size() == clicked ? NoteValue::kEighth : NoteValue::kQuarter);
        }
        EXPECT_EQ(values, expected);
        // No rest takes the eighth the note gave back: the measure says it is short.
        EXPECT_EQ(frame->statusBar()->currentMessage(), ui::StringTable::Load(kStrMeasureLeftShort).arg(1));
        frame->statusBar()->clearMessage();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
    }
}

TEST_F(ClickedNoteEditsTest, AQuarterClickedJustLeftOfAQuartersHeadJoinsItsChord) {
    Chords* third = Quarters().at(2);
    const Point head = NoteHeadPoint(view, FirstNote(third));
    // A quarter of a line space left of the head's left edge.
    const int32_t nearby = head.h - Cell()->GetStaff()->GetLineSpace() * 3 / 4;
    const std::vector<Chords*> before = Quarters();
    ClickQuarter(nearby, kOtherStepInClicks);
    EXPECT_EQ(Quarters(), before) << "a chord of its own was made";
    EXPECT_EQ(Heads(third), 2);
}

TEST_F(ClickedNoteEditsTest, AHeadTheChordHoldsAlreadyIsNotDoubled) {
    Chords* third = Quarters().at(2);
    const Point head = NoteHeadPoint(view, FirstNote(third));
    const std::vector<uint8_t> before = SavedBytes();
    ClickQuarter(head.h, kQuarterStepInClicks);
    EXPECT_EQ(Heads(third), 1);
    EXPECT_TRUE(SavedBytes() == before);
    EXPECT_FALSE(view->CanUndo()) << "a refused click takes no step";
    EXPECT_EQ(frame->statusBar()->currentMessage(), ui::StringTable::Load(kStrInsertHeadInChord));
}

} // namespace
