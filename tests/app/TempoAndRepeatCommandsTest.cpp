// "Tempo", "Terminaisons" and "Codas, renvois" run as the menu runs them:
// each dialog is driven through its controls while it runs modally, the
// result is read from the document, Cancel changes nothing and one Undo
// takes the whole command back. The dialogs are kept as pictures.
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/ToolbarCommands.h"
#include "dialogs/commands/Finali.h"
#include "dialogs/commands/FrasiDiCoda.h"
#include "dialogs/commands/TempoMetronomo.h"
#include "dialogs/options/DNumeriBattuta.h"
#include "display/WindowSheet.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/Endings.h"
#include "model/marks/MarkEndings.h"
#include "model/notes/Coda.h"
#include "model/notes/Tempo.h"
#include "model/notes/Time.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "resources/CommandIds.h"
#include "resources/PictureIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/EndInsertion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// A started shell with a score of two pages of two systems of three
// measures of 4/4 (numbered 1 to 12), open in a score window on page 1.
class TempoAndRepeatCommandsTest : public ShellFixture {
protected:
    // The base SetUp runs first because it brings up the app used here. The score is then built
    // and written to disk, opened from that file, and drawn once before a test starts. A failed
    // ASSERT leaves SetUp at once, with the later pointers still null.
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The counts read pages, systems per page and measures per system: 2 x 2 x 3 = 12
        // measures. Measures 1 to 6 thus lie on page 1 and 7 to 12 on page 2, which the tests rely
        // on when they name a measure.
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            folder.filePath("twelve.zun"), 2, 2, 3, [](ScoreBuilder& built, GraphicPort*) {
                for (System* system : built.Systems())
                    for (Measure* measure : Children<SystemMeasureRel>(system)) {
                        // The four beats set here are what the tests' last beat, the beat limits
                        // of "Tempo" and the per-beat tempo lists count on.
                        measure->SetBeats(4);
                        measure->SetBeatUnit(4);
                    }
            }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("twelve.zun")));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
        // The context is held until SetUp returns, so it covers the redraw that follows.
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }

    // The result is passed on unchecked, so callers must ask for a measure from 1 to 12.
    Measure* Numbered(int number) { return FindMeasureByNumber(score, int16_t(number)); }
    // Collects the measure's symbols of one class in the order the measure holds them. The
    // dynamic_cast does the sorting, so objects of a class derived from Kind are taken too.
    template <class Kind> std::vector<Kind*> SymbolsOf(int number) {
        std::vector<Kind*> found;
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(Numbered(number)))
            if (auto* kind = dynamic_cast<Kind*>(symbol)) found.push_back(kind);
        return found;
    }
    // Reads the tempo element stored at exactly this beat, not the tempo in force there: a beat
    // without an element of its own gives -1, which no expected tempo list contains.
    int Plays(int number, int16_t beat) {
        Tempo* element = MeasureTimeElementRel::FindTempo(Numbered(number), beat, 0);
        return element ? element->GetTempo() : -1;
    }
    // Gives the label of the ending over a measure. An empty string stands for no ending, so an
    // ending with an empty label would read the same.
    std::string EndingOver(int number) {
        Endings* bracket = nullptr;
        MarkEndings* anchor = nullptr;
        if (!EndInsertion::FindMeasureEnding(Numbered(number), bracket, anchor) || !bracket) return "";
        return std::string(bracket->GetTextView());
    }

    // Runs a command whose dialog blocks it, and lets the action work the controls meanwhile. The
    // ASSERT leaves just this helper when the command reports failure; the calling test goes on,
    // so its own checks must still hold up.
    template <typename D> void RunWithDialog(int command, const std::function<void(D&)>& action) {
        bool done = false;
        EXPECT_TRUE(DriveModalDialog<D>([&] { done = RunCommand(command); }, action));
        ASSERT_TRUE(done);
    }
    // Moves the real slider widget, so the dialog hears of it through the widget's own signals.
    // Positions run against the tempo: the tempo is 300 minus the position.
    static void Slide(ui::Dialog& dialog, int position) {
        static_cast<QSlider*>(dialog.Item(DTempoMetronomo::kSlider).Widget())->setValue(position);
    }

    // The temporary folder must outlive the open score's use of the file, so it is a member and
    // not a local of SetUp.
    QTemporaryDir folder;
    // These three are borrowed from the application and are never deleted here. The document is
    // the open file's window document, while score is the music model that the view shows.
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

// The range is given end first. The dialog accepts it so, and the command turns it round: the mark
// must land on the earlier point, beat 2 of measure 2.
TEST_F(TempoAndRepeatCommandsTest, AMetronomeMarkOverABackwardRangeIsOneUndoableStep) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DTempoMetronomo>(kCmdTempo, [](DTempoMetronomo& dialog) {
        using D = DTempoMetronomo;
        EXPECT_EQ(dialog.windowTitle(), "Tempo");
        EXPECT_EQ(dialog.ItemText(D::kFromBeatField), "1");
        EXPECT_EQ(dialog.ItemText(D::kToBeatField), "4");
        EXPECT_EQ(dialog.ItemText(D::kMetronomeField), "100");
        EXPECT_EQ(dialog.ItemText(D::kStartField), "60");
        // The slider agrees with the metronome field at opening: 300 - 200 = 100.
        EXPECT_EQ(dialog.Item(D::kSlider).Pos(), 200);
        EXPECT_TRUE(dialog.IsItemChecked(D::kMetronome));
        // Measures 3 back to 2, from beat 3 of measure 3 to beat 2 of measure 2.
        dialog.SetItemText(MeasureRangeFields::kFromField, "3");
        dialog.SetItemText(MeasureRangeFields::kToField, "2");
        dialog.SetItemText(D::kFromBeatField, "3");
        dialog.SetItemText(D::kToBeatField, "2");
        dialog.SetItemText(D::kMetronomeField, "132");
        // Typing in the field moves the slider as well: 300 - 132 = 168.
        EXPECT_EQ(dialog.Item(D::kSlider).Pos(), 300 - 132);
        // The reference cast also checks that the running dialog is the TempoMetronomo itself; any
        // other class would make it throw.
        auto& facade = dynamic_cast<TempoMetronomo&>(dialog);
        // Form 1 is the plain metronome mark, form 2 the gradual change between a start and an end
        // tempo.
        EXPECT_EQ(facade.GetForm(), 1);
        EXPECT_EQ(facade.GetMetronome(), 132);
        ClickItem(dialog, ui::kIdOk);
    });
    ASSERT_EQ(SymbolsOf<Time>(2).size(), 1u);
    EXPECT_EQ(SymbolsOf<Time>(2)[0]->GetBeat(), 2);
    EXPECT_EQ(SymbolsOf<Time>(2)[0]->GetTempo(), 132);
    // The stretch ends on beat 3 of measure 3: the tempo before comes back on beat 4.
    ASSERT_EQ(SymbolsOf<Time>(3).size(), 1u);
    EXPECT_EQ(SymbolsOf<Time>(3)[0]->GetBeat(), 4);
    EXPECT_EQ(Plays(2, 2), 132);
    // A single Undo must remove both the new mark and the one that restores the old tempo.
    // Comparing the saved bytes also catches leftovers that the symbol checks would miss.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// A number over every measure, then "Tempo" at the last beat of measure 1:
// its mark reaches over the number of measure 2 and is raised clear of it.
// The first system stands at the page's top margin, as in every part without
// titles, and the raised mark stays on the paper, over the measure of its
// beat, not above the sheet's top edge where nothing prints.
TEST_F(TempoAndRepeatCommandsTest, AMarkRaisedClearOfTheNumbersStaysOnThePaper) {
    // The numbers go in before the tempo, since the mark can be raised only against what already
    // stands over the measures.
    RunWithDialog<DNumeriBattuta>(kCmdMeasureNumbers, [](DNumeriBattuta& dialog) {
        dialog.ShowPage(DNumeriBattuta::kPageA);
        OptionPage& every = *dialog.Page(DNumeriBattuta::kPageA);
        ClickItem(every, DNumeriBattuta::kEveryN);
        every.SetItemText(DNumeriBattuta::kFrequencyField, "1");
        ClickItem(dialog, ui::kIdOk);
    });
    RunWithDialog<DTempoMetronomo>(kCmdTempo, [](DTempoMetronomo& dialog) {
        dialog.SetItemText(MeasureRangeFields::kFromField, "1");
        dialog.SetItemText(MeasureRangeFields::kToField, "1");
        dialog.SetItemText(DTempoMetronomo::kFromBeatField, "4");
        dialog.SetItemText(DTempoMetronomo::kToBeatField, "4");
        dialog.SetItemText(DTempoMetronomo::kMetronomeField, "90");
        ClickItem(dialog, ui::kIdOk);
    });
    const std::vector<Time*> marks = SymbolsOf<Time>(1);
    // One mark is expected although the command writes two: the stretch ends on the last beat of
    // measure 1, so the old tempo comes back in measure 2.
    ASSERT_EQ(marks.size(), 1u);
    BorrowedDeviceContext bracket(*view);
    RectList drawn;
    marks[0]->AddBoundsToRegion(view->GetPort(), view->GetPage(), drawn, nullptr);
    // Without this check an undrawn mark would pass, as the loop below would have nothing to test.
    ASSERT_FALSE(drawn.empty());
    // Heights grow downwards from the paper's top edge at 0, so a negative top means ink above the
    // sheet.
    for (const Rect& rect : drawn)
        EXPECT_GE(rect.top, 0) << "the mark reaches from " << rect.top << " to " << rect.bottom;
}

// The ink of a tempo mark that "Tempo" writes, read back on the drawn page:
// none of it off the paper, and none past the end of its system. At the last
// beat of measure 3, the first system's last measure, the mark begins near
// the system's end; at the last beat of measure 1 under a number over every
// measure, the mark raised over measure 2's number stands at the paper's top
// edge, and its glyphs' ink reaches above their boxes.
struct MarkOnThePaper {
    const char* name;
    // When set, a number is put over every measure before the mark is written.
    bool everyNumber;
    // Serves as both ends of the dialog's range and as the place where the mark is looked up
    // afterwards.
    int measure;
};

// The order matters, because the cases share one score and nothing is undone between them. The
// unnumbered case must come first, and each case needs a measure of its own or the count of one
// mark would fail in the second.
const MarkOnThePaper kMarksOnThePaper[] = {
    {"before the system's end", false, 3},
    {"under the paper's top edge", true, 1},
};

TEST_F(TempoAndRepeatCommandsTest, AMarksInkStaysOnThePaperAndWithinItsSystem) {
    for (const MarkOnThePaper& mark : kMarksOnThePaper) {
        SCOPED_TRACE(mark.name);
        if (mark.everyNumber)
            RunWithDialog<DNumeriBattuta>(kCmdMeasureNumbers, [](DNumeriBattuta& dialog) {
                dialog.ShowPage(DNumeriBattuta::kPageA);
                OptionPage& every = *dialog.Page(DNumeriBattuta::kPageA);
                ClickItem(every, DNumeriBattuta::kEveryN);
                every.SetItemText(DNumeriBattuta::kFrequencyField, "1");
                ClickItem(dialog, ui::kIdOk);
            });
        const std::string measure = std::to_string(mark.measure);
        // Capturing the local string by reference is sound because the dialog runs and closes
        // before RunWithDialog returns.
        RunWithDialog<DTempoMetronomo>(kCmdTempo, [&measure](DTempoMetronomo& dialog) {
            dialog.SetItemText(MeasureRangeFields::kFromField, measure.c_str());
            dialog.SetItemText(MeasureRangeFields::kToField, measure.c_str());
            dialog.SetItemText(DTempoMetronomo::kFromBeatField, "4");
            dialog.SetItemText(DTempoMetronomo::kToBeatField, "4");
            dialog.SetItemText(DTempoMetronomo::kMetronomeField, "100");
            ClickItem(dialog, ui::kIdOk);
        });
        // Keeps the faults that name a Time and say it is off the paper; other ink faults of the
        // score do not concern this test. The whole score is read, so the second pass checks the
        // first case's mark again.
        std::vector<std::string> offPaper;
        for (const std::string& fault : ScoreInkFaults(score, ""))
            if (fault.find("Time") != std::string::npos && fault.find("off the paper") != std::string::npos)
                offPaper.push_back(fault);
        EXPECT_EQ(offPaper, std::vector<std::string>{});
        const std::vector<Time*> marks = SymbolsOf<Time>(mark.measure);
        ASSERT_EQ(marks.size(), 1u);
        Measure* measured = Numbered(mark.measure);
        System* system = SystemMeasureRel::GetSystem(measured);
        ASSERT_NE(system, nullptr);
        // The loop runs to the end to leave the system's last measure here. Both cases lie in the
        // first system, so this is measure 3 each time.
        Measure* last = nullptr;
        for (Measure* each : Children<SystemMeasureRel>(system))
            last = each;
        BorrowedDeviceContext bracket(*view);
        RectList drawn;
        marks[0]->AddBoundsToRegion(view->GetPort(), view->GetPage(), drawn, nullptr);
        ASSERT_FALSE(drawn.empty());
        // Takes the system's offset from the left margin out of the measure's right edge, to
        // compare it with the drawn rectangles. With a system at 300, a margin of 200 and a right
        // edge of 1500, the limit is 1500 - (300 - 200) = 1400; a system at the margin needs no
        // shift.
        const int32_t systemEnd = last->GetRight() - (system->GetLeft() - view->GetPage()->GetLeftMargin());
        for (const Rect& rect : drawn)
            EXPECT_LE(rect.right, systemEnd) << "the mark reaches from " << rect.left << " to " << rect.right;
    }
}

// Each control must update the others, whichever is touched, and values out of range are pulled
// back to the nearest allowed one. The dialog is cancelled at the end, so none of this may reach
// the score.
TEST_F(TempoAndRepeatCommandsTest, TheTrackBarTheFieldsAndTheTwoFormsFollowEachOther) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DTempoMetronomo>(kCmdTempo, [](DTempoMetronomo& dialog) {
        using D = DTempoMetronomo;
        auto& facade = dynamic_cast<TempoMetronomo&>(dialog);
        Slide(dialog, 0);
        EXPECT_EQ(dialog.ItemText(D::kMetronomeField), "300");
        // Counted after the first slide, so that the difference below belongs to the second slide
        // alone.
        const int beeps = dialog.BeepCount();
        // Position 300 would mean tempo 0. The dialog holds the tempo at 1, beeps once and sets
        // the slider back to 299, which is 300 - 1.
        Slide(dialog, 300);
        EXPECT_EQ(dialog.ItemText(D::kMetronomeField), "1");
        EXPECT_EQ(dialog.BeepCount(), beeps + 1);
        EXPECT_EQ(dialog.Item(D::kSlider).Pos(), 299);
        // Editing the start value does two things: it cuts 500 to the upper limit of 300 and
        // switches the dialog to the gradual form.
        dialog.SetItemText(D::kStartField, "500");
        EXPECT_EQ(dialog.ItemText(D::kStartField), "300");
        EXPECT_TRUE(dialog.IsItemChecked(D::kTempoChange));
        EXPECT_EQ(facade.GetForm(), 2);
        // Editing the metronome value switches back to the plain mark, without a click on its
        // button.
        dialog.SetItemText(D::kMetronomeField, "90");
        EXPECT_TRUE(dialog.IsItemChecked(D::kMetronome));
        EXPECT_EQ(facade.GetForm(), 1);
        // A beat past its measure's beats takes the last one.
        dialog.SetItemText(D::kToBeatField, "9");
        EXPECT_EQ(dialog.ItemText(D::kToBeatField), "4");
        dialog.SetItemText(D::kFromBeatField, "0");
        EXPECT_EQ(dialog.ItemText(D::kFromBeatField), "1");
        ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(SavedBytes(), before);
}

// The beat fields are left alone, so the change runs from beat 1 of measure 4 to beat 4 of measure
// 5, eight beats in all.
TEST_F(TempoAndRepeatCommandsTest, ARallentandoPlaysOneTempoPerBeat) {
    RunWithDialog<DTempoMetronomo>(kCmdTempo, [](DTempoMetronomo& dialog) {
        using D = DTempoMetronomo;
        dialog.SetItemText(MeasureRangeFields::kFromField, "4");
        dialog.SetItemText(MeasureRangeFields::kToField, "5");
        dialog.SetItemText(D::kStartField, "120");
        dialog.SetItemText(D::kEndField, "80");
        ClickItem(dialog, ui::kIdOk);
    });
    std::vector<int> played;
    for (int number : {4, 5})
        for (int16_t beat = 1; beat <= 4; ++beat)
            played.push_back(Plays(number, beat));
    // The step is (80 - 120) / 8 = -5 per beat. The last beat plays 120 - 7 x 5 = 85; the end
    // value of 80 is the goal and is not itself played within the range.
    EXPECT_EQ(played, (std::vector<int>{120, 115, 110, 105, 100, 95, 90, 85}));
    ASSERT_EQ(SymbolsOf<Time>(4).size(), 1u);
    // The mark keeps the end value here even when it is lower than the start, as in this slowing.
    EXPECT_EQ(SymbolsOf<Time>(4)[0]->GetTempoMax(), 80);
    EXPECT_EQ(SymbolsOf<Time>(6).size(), 1u); // the tempo before, given back
}

// A change of fewer tempo units than it has beats still moves beat by beat
// from the start value towards the end value.
TEST_F(TempoAndRepeatCommandsTest, ASmallAccelerandoStillQuickensBeatByBeat) {
    RunWithDialog<DTempoMetronomo>(kCmdTempo, [](DTempoMetronomo& dialog) {
        dialog.SetItemText(MeasureRangeFields::kFromField, "4");
        dialog.SetItemText(MeasureRangeFields::kToField, "5");
        dialog.SetItemText(DTempoMetronomo::kStartField, "60");
        dialog.SetItemText(DTempoMetronomo::kEndField, "64");
        ClickItem(dialog, ui::kIdOk);
    });
    std::vector<int> played;
    for (int number : {4, 5})
        for (int16_t beat = 1; beat <= 4; ++beat)
            played.push_back(Plays(number, beat));
    // Beat k, counted from 0, plays 60 + 4k / 8 rounded down: k = 1 gives 60.5, so 60, and k = 7
    // gives 63.5, so 63. Rounding the step itself down first would give 0 and leave every beat at
    // 60.
    EXPECT_EQ(played, (std::vector<int>{60, 60, 61, 61, 62, 62, 63, 63}));
}

// Takes one ending through its life: made over measures 3 and 4, relabelled, and removed. The last
// two are each undone, so both start from the same saved state.
TEST_F(TempoAndRepeatCommandsTest, EndingsAreMadeShownRelabelledAndRemoved) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DFinali>(kCmdEndings, [](DFinali& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Terminaisons");
        dialog.SetItemText(MeasureRangeFields::kFromField, "3");
        dialog.SetItemText(MeasureRangeFields::kToField, "4");
        // Each click toggles one pass, and the label is composed anew from the ticked boxes.
        ClickItem(dialog, DFinali::kPassBoxes[0]);
        ClickItem(dialog, DFinali::kPassBoxes[1]);
        EXPECT_EQ(dialog.ItemText(DFinali::kLabelField), "1.2.");
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(EndingOver(3), "1.2.");
    EXPECT_EQ(EndingOver(4), "1.2.");
    EXPECT_EQ(EndingOver(5), "");
    // The state with the "1.2." ending in place, to which both later Undos must return.
    const std::vector<uint8_t> made = SavedBytes();
    RunWithDialog<DFinali>(kCmdEndings, [](DFinali& dialog) {
        // The boxes show an existing ending only if the range matches it exactly. Measures 3 to 5
        // are not the ending over 3 and 4, so they come up clear; narrowing the range to 4 fills
        // them in.
        dialog.SetItemText(MeasureRangeFields::kFromField, "3");
        dialog.SetItemText(MeasureRangeFields::kToField, "5");
        EXPECT_FALSE(dialog.IsItemChecked(DFinali::kPassBoxes[0])); // another run
        dialog.SetItemText(MeasureRangeFields::kToField, "4");
        EXPECT_TRUE(dialog.IsItemChecked(DFinali::kPassBoxes[0]));
        EXPECT_TRUE(dialog.IsItemChecked(DFinali::kPassBoxes[1]));
        EXPECT_EQ(dialog.ItemText(DFinali::kLabelField), "1.2.");
        // Unticking the first pass leaves the second, so the label becomes "2." and OK rewrites
        // the ending already there.
        ClickItem(dialog, DFinali::kPassBoxes[0]);
        EXPECT_EQ(dynamic_cast<Finali&>(dialog).GetText(), std::string("2."));
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(EndingOver(3), "2.");
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), made);
    RunWithDialog<DFinali>(kCmdEndings, [](DFinali& dialog) {
        dialog.SetItemText(MeasureRangeFields::kFromField, "3");
        dialog.SetItemText(MeasureRangeFields::kToField, "4");
        // The range has ticked both boxes again, so these clicks clear them. Confirming with no
        // pass ticked is how the dialog removes an ending.
        ClickItem(dialog, DFinali::kPassBoxes[0]);
        ClickItem(dialog, DFinali::kPassBoxes[1]);
        EXPECT_EQ(dialog.ItemText(DFinali::kLabelField), "");
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(EndingOver(3), "");
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), made);
    (void)before;
}

TEST_F(TempoAndRepeatCommandsTest, ACodaOnAMeasureOfAnotherPage) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DFrasiCoda>(kCmdCodas, [](DFrasiCoda& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Codas");
        auto* list = static_cast<QComboBox*>(dialog.Item(DFrasiCoda::kKindList).Widget());
        ASSERT_EQ(list->count(), DFrasiCoda::kKinds);
        EXPECT_EQ(list->itemText(2), "D.C. al fine");
        EXPECT_EQ(dialog.ItemText(DFrasiCoda::kMeasureField), "1");
        list->setCurrentIndex(8);
        // Qt emits activated for a choice by the user but not for setCurrentIndex, so the signal
        // is sent by hand to let the dialog see the choice.
        emit list->activated(8);
        // A number past the last measure is brought back to it, here 12.
        dialog.SetItemText(DFrasiCoda::kMeasureField, "99");
        EXPECT_EQ(dialog.ItemText(DFrasiCoda::kMeasureField), "12");
        dialog.SetItemText(DFrasiCoda::kMeasureField, "10");
        auto& facade = dynamic_cast<FrasiDiCoda&>(dialog);
        // Kinds count from 1 and list rows from 0, so row 8 is kind 9.
        EXPECT_EQ(facade.GetKind(), 9);
        EXPECT_EQ(facade.GetMeasure(), 10);
        ClickItem(dialog, ui::kIdOk);
    });
    ASSERT_EQ(SymbolsOf<Coda>(10).size(), 1u);
    EXPECT_EQ(SymbolsOf<Coda>(10)[0]->GetText(), "Segno");
    // Measure 10 is on the second page while the view shows the first, so the new symbol must be
    // in the model without being put on the visible sheet.
    EXPECT_FALSE(view->GetSheet()->Contains(SymbolsOf<Coda>(10)[0]));
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(TempoAndRepeatCommandsTest, CancelledDialogsChangeNothing) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DFinali>(kCmdEndings, [](DFinali& dialog) {
        // A box is ticked first, so that Cancel has a pending change to throw away.
        ClickItem(dialog, DFinali::kPassBoxes[0]);
        ClickItem(dialog, ui::kIdCancel);
    });
    RunWithDialog<DFrasiCoda>(kCmdCodas, [](DFrasiCoda& dialog) { ClickItem(dialog, ui::kIdCancel); });
    RunWithDialog<DTempoMetronomo>(kCmdTempo,
                                   [](DTempoMetronomo& dialog) { ClickItem(dialog, ui::kIdCancel); });
    EXPECT_EQ(SavedBytes(), before);
    // Cancelling must not bring up a message either.
    EXPECT_TRUE(messages.empty());
}

TEST_F(TempoAndRepeatCommandsTest, AUserButtonOpensTheSameDialogs) {
    // Looks up the toolbar code of a command by trying each code in the score range, as the table
    // is read from code to command. A command without a code gives 0. Both returns are int16_t,
    // which the deduced return type requires.
    auto codeOf = [](int command) {
        for (int16_t code = kUserActionScoreFirst; code <= kUserActionScoreLast; ++code)
            if (ToolbarCommands::CommandOfCode(code) == command) return code;
        return int16_t(0);
    };
    const std::vector<uint8_t> before = SavedBytes();
    // The same button is given each command in turn, so every run below goes through
    // kCmdUserButtonFirst and the dialog type tells whether the new setting was followed.
    SetPrefUserToolbarCode(1, codeOf(kCmdTempo));
    RunWithDialog<DTempoMetronomo>(kCmdUserButtonFirst,
                                   [](DTempoMetronomo& dialog) { ClickItem(dialog, ui::kIdCancel); });
    SetPrefUserToolbarCode(1, codeOf(kCmdEndings));
    RunWithDialog<DFinali>(kCmdUserButtonFirst, [](DFinali& dialog) { ClickItem(dialog, ui::kIdCancel); });
    SetPrefUserToolbarCode(1, codeOf(kCmdCodas));
    RunWithDialog<DFrasiCoda>(kCmdUserButtonFirst,
                              [](DFrasiCoda& dialog) { ClickItem(dialog, ui::kIdCancel); });
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(TempoAndRepeatCommandsTest, TheDialogsAreKeptAsPictures) {
    // The dialogs are built directly and shown modeless, so the test keeps control and can take
    // the picture without a command waiting on them.
    TempoMetronomo tempo(score, view);
    tempo.CreateModeless();
    KeepDialogPicture(tempo, "dialog-tempo");
    Finali endings(score, view);
    endings.CreateModeless();
    // Two passes are ticked so that the picture shows the boxes and the label filled in.
    ClickItem(endings, DFinali::kPassBoxes[0]);
    ClickItem(endings, DFinali::kPassBoxes[1]);
    KeepDialogPicture(endings, "dialog-endings");
    FrasiDiCoda codas(score, view);
    codas.CreateModeless();
    KeepDialogPicture(codas, "dialog-codas");
}

} // namespace
