// A violin part extracted with "Extraction de parties" rests from its second
// bar to its sixth, shown as one multi-measure rest "5" ("1 2x5 7"). The rest
// stands for bars in which the violin plays nothing: whatever door the user
// takes to write into it, the program writes nothing there and says why with
// one message. The doors tried here, through the started program: recording
// from the keyboard in step entry and in real time with a record range on
// the rest, on a bar inside it or over it; the transport bar's range boxes,
// which count a bar of the rest as the bars the part shows; every palette
// tool clicked into the rest; a dynamic dragged and the lines drawn from bar
// 1 into the rest.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "PartBars.h"
#include "RecordingShell.h"
#include "RestDoors.h"
#include "ShellClicks.h"

#include "app/BorrowedDeviceContext.h"
#include "app/PaletteCommands.h"
#include "app/TaskEstrazione.h"
#include "dialogs/commands/Estrai.h"
#include "display/InsertionCaret.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/notes/Dinamiche.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "platform/ui/DialogControl.h"
#include "platform/ui/StringTable.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QListWidget>
#include <QStatusBar>

#include <string>
#include <vector>

namespace {

using namespace recording_shell;

constexpr int kPartMeasures = 7;
constexpr int kViolinLine = 0;
// The part's bars as a musician reads them.
const char* const kPartReading = "1 2x5 7";
// A dynamic of the dynamics palette ("p") and its hairpin.
constexpr int16_t kPianoItem = 5;
constexpr int16_t kHairpinItem = 18;
// The trill line, an octave line, the pedal line.
constexpr int16_t kTrillLineItem = 2;
constexpr int16_t kOctaveItem = 3;
constexpr int16_t kPedalLineItem = 13;
// The moves of a drag.
constexpr int kDragSteps = 8;

class RestHoldsNoMusicTest : public RecordingShell {
protected:
    void SetUp() override {
        RecordingShell::SetUp();
        ResetPaletteToolState();
        // The extraction's dialog is driven here, not cancelled.
        dialogCloser.stop();
        const QString score = folder.filePath("tacet.zun");
        ASSERT_TRUE(
            WriteBuilderScoreOnPort(score, 1, 1, kPartMeasures, [](ScoreBuilder& built, GraphicPort* port) {
                const std::vector<Measure*>& at = built.MeasuresOf(0);
                ChordSpec piano;
                piano.docStaff = 1;
                for (Measure* measure : at)
                    built.Chord(port, measure, piano);
                built.Chord(port, at.front(), ChordSpec{});
                built.Chord(port, at.back(), ChordSpec{});
            }));
        ASSERT_NE(OpenShownScore(score), nullptr);
        const QString part = folder.filePath("violon.zun");
        TaskEstrazione::SetSavePathChooser([part] { return part; });
        ASSERT_TRUE(DriveModalDialog<DEstrai>([this] { ASSERT_TRUE(RunCommand(kCmdPartExtraction)); },
                                              [](DEstrai& dialog) {
                                                  auto* list = qobject_cast<QListWidget*>(
                                                      dialog.Item(DEstrai::kStaffList).Widget());
                                                  ASSERT_NE(list, nullptr);
                                                  list->item(kViolinLine)->setSelected(true);
                                                  ClickItem(dialog, ui::kIdOk);
                                              }));
        dialogCloser.start();
        ASSERT_TRUE(OpenArmedCopy(part, QStringLiteral("part.zun")));
        ASSERT_EQ(RestsAndEndings(document), kPartReading);
        messages.clear();
    }
    void TearDown() override {
        TaskEstrazione::SetSavePathChooser(nullptr);
        ResetPaletteToolState();
        RecordingShell::TearDown();
    }

    // The one message of the rule, as the string table gives it.
    static std::string RuleMessage() {
        return ui::StringTable::Load(RestHoldsNoMusic::kMessage).toStdString();
    }
    std::string StatusText() const { return frame->statusBar()->currentMessage().toStdString(); }

    // What the part reads and holds now against what it did: the same bars,
    // the same bytes, the rest without music and the document sound.
    void ExpectUntouched(const std::vector<uint8_t>& before) {
        EXPECT_EQ(RestsAndEndings(document), kPartReading);
        EXPECT_TRUE(Bytes() == before) << "the part changed";
        EXPECT_EQ(RestHoldsNoMusic::FaultIn(rest_doors::FirstRest(document)), nullptr);
        EXPECT_EQ(Fault(), nullptr);
    }

    // The palette button's command of a tool's item.
    static int ToolCommand(uint8_t kind, int16_t item) {
        for (int command : rest_doors::PaletteTools()) {
            const auto button = PaletteCommands::Find(command);
            if (button->kind == kind && button->item == item) return command;
        }
        ADD_FAILURE() << "no palette button for the item " << item << " of the tool " << int(kind);
        return 0;
    }

    // The "p" of the dynamics palette clicked into the first bar, under the
    // staff; its mark, or null.
    Dinamiche* PianoInFirstBar() {
        if (!rest_doors::ChooseTool(*app, ToolCommand(kToolDynamics, kPianoItem))) return nullptr;
        PressAndRelease(view->viewport(), QPointF(InFirstBar(500, 6)));
        Idle();
        MeasureStaff* cell = Children<MeasureMeasureStaffRel>(DocumentMeasures(document).front()).Next();
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* found = dynamic_cast<Dinamiche*>(symbol)) return found;
        return nullptr;
    }
    // The page rectangle the mark is drawn in.
    Rect PageBoxOf(DrawPatch* mark) {
        BorrowedDeviceContext borrowed(*view);
        RectList rects;
        mark->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, view->GetSheet());
        return rects.empty() ? Rect{} : rects[0];
    }

    // The pixel of a point of the first bar's music, a share of its width
    // after its clef, key and time signature, on the first staff, `below`
    // line spaces under its top line.
    QPoint InFirstBar(int thousandths, int32_t below) {
        Measure* first = DocumentMeasures(document).front();
        System* system = SystemMeasureRel::GetSystem(first);
        Staff* staff = Children<MeasureMeasureStaffRel>(first).Next()->GetStaff();
        BorrowedDeviceContext borrowed(*view);
        const int32_t header = MeasureHeaderWidth(view->GetPort(), first, staff->GetLineSpace());
        const int32_t h = view->GetPage()->GetLeftMargin() + first->GetLeft() - system->GetLeft() + header +
                          (first->GetWidth() - header) * thousandths / 1000;
        return PageToDevice(view, h, system->GetTop() + staff->GetTop() + below * staff->GetLineSpace());
    }
};

// A recording whose range lies on the rest, on a bar inside it or over it,
// in step entry (halves) or in real time: "enr" is refused with the rule's
// message, nothing is recorded and the part stays as it was.
TEST_F(RestHoldsNoMusicTest, ARecordingOnTheRestIsRefusedWithTheRulesMessage) {
    const struct {
        const char* what;
        int16_t mode;
        int startMeasure;
        int endMeasure;
    } cases[] = {
        {"step entry on the rest's first bar", kStepMode, 2, 2},
        {"step entry on a bar inside the rest", kStepMode, 4, 4},
        {"step entry over the rest", kStepMode, 1, 7},
        {"real time on the rest's first bar", kRealTimeMode, 2, 2},
        {"real time over the rest", kRealTimeMode, 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> before = Bytes();
        messages.clear();
        SetPrefStepRecording(c.mode);
        TypeRange(c.startMeasure, 1, c.endMeasure, 4);
        if (c.mode == kStepMode) Type('2');
        PressRecord();
        if (c.mode == kRealTimeMode) IdleUntilCapturing();
        for (int chord = 0; chord < 6 && Recording(); ++chord)
            Play({60, 64});
        if (Recording()) PressStop();
        Idle();
        EXPECT_FALSE(RecordCommands::Running());
        EXPECT_EQ(messages, std::vector<std::string>{RuleMessage()});
        ExpectUntouched(before);
    }
}

// The range "4 12 .. 4 20" typed into the transport bar: bar 4 of the part
// stands inside the rest and has the four beats of its meter, as the boxes
// say; "enr" then refuses the bar the part shows with the rule's message,
// not as a bar the score lacks.
TEST_F(RestHoldsNoMusicTest, TheRangeBoxesCountABarOfTheRestAsTheRecordingDoes) {
    TypeRange(4, 12, 4, 20);
    TransportBar* bar = frame->Transport();
    EXPECT_EQ(bar->Edit(TransportBar::kStartBeat)->text().toStdString(), "4");
    EXPECT_EQ(bar->Edit(TransportBar::kEndBeat)->text().toStdString(), "4");
    EXPECT_EQ(StatusText(), "Plage d'enregistrement : le temps de fin 20 devient 4, car la mesure n'a que 4 "
                            "temps.");
    const RecordRange::Values range = RecordRange::Get();
    EXPECT_EQ(std::vector<int>({range.startMeasure, range.startBeat, range.endMeasure, range.endBeat}),
              std::vector<int>({4, 4, 4, 4}));
    const std::vector<uint8_t> before = Bytes();
    SetPrefStepRecording(kStepMode);
    PressRecord();
    Idle();
    EXPECT_FALSE(RecordCommands::Running());
    EXPECT_EQ(messages, std::vector<std::string>{RuleMessage()});
    ExpectUntouched(before);
}

// Every tool of the symbol palettes, chosen by its button's command and
// clicked into the middle of the rest: nothing is written, and the status bar
// says the rule's message.
TEST_F(RestHoldsNoMusicTest, EveryPaletteToolClickedIntoTheRestIsRefusedWithTheRulesMessage) {
    ASSERT_TRUE(RunCommand(kCmdZoom100));
    for (int tool : rest_doors::PaletteTools()) {
        // The C-clef button chooses no clef until one is chosen in "Autres clés".
        if (tool == kCmdToolCClefVariant && GetCClefTool() == 0) continue;
        SCOPED_TRACE("the palette button " + std::to_string(tool));
        const std::vector<uint8_t> before = Bytes();
        frame->statusBar()->clearMessage();
        ASSERT_TRUE(rest_doors::ClickIntoRest(*app, *view, tool));
        Idle();
        EXPECT_EQ(StatusText(), RuleMessage());
        ExpectUntouched(before);
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

// A "p" clicked into the first bar and dragged with the arrow to the middle
// of the rest, and each line of the palettes drawn from the first bar's
// middle to the rest's: the mark and the lines' ends stop at the rest's bar
// line, and the rest holds none of them.
TEST_F(RestHoldsNoMusicTest, WhatIsDraggedTowardsTheRestStopsAtItsBarLine) {
    ASSERT_TRUE(RunCommand(kCmdZoom100));
    MultiMeasure* rest = rest_doors::FirstRest(document);
    const QPointF inRest = rest_doors::PointInRest(*view, rest);
    {
        SCOPED_TRACE("a dynamic dragged");
        Dinamiche* mark = PianoInFirstBar();
        ASSERT_NE(mark, nullptr) << "the p clicked into the first bar";
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        const Rect box = PageBoxOf(mark);
        const QPoint from = PageToDevice(view, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
        const std::vector<uint8_t> before = Bytes();
        EXPECT_TRUE(
            DragBy(view->viewport(), from, QPoint(int(inRest.x()), from.y()) - from, "the p", kDragSteps));
        Idle();
        EXPECT_EQ(RestHoldsNoMusic::FaultIn(rest), nullptr);
        EXPECT_EQ(Fault(), nullptr);
        EXPECT_EQ(RestsAndEndings(document), kPartReading);
        EXPECT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark),
                  Children<MeasureMeasureStaffRel>(DocumentMeasures(document).front()).Next());
        if (Bytes() != before) ASSERT_TRUE(RunCommand(kCmdEditUndo));
    }
    const struct {
        const char* what;
        uint8_t kind;
        int16_t item;
    } lines[] = {
        {"a hairpin", kToolDynamics, kHairpinItem},
        {"a trill line", kToolSymbols1, kTrillLineItem},
        {"an octave line", kToolSymbols2, kOctaveItem},
        {"a pedal line", kToolSymbols2, kPedalLineItem},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.what);
        const std::vector<uint8_t> before = Bytes();
        ASSERT_TRUE(rest_doors::ChooseTool(*app, ToolCommand(line.kind, line.item)));
        const QPoint from = InFirstBar(500, 6);
        EXPECT_TRUE(
            DragBy(view->viewport(), from, QPoint(int(inRest.x()), from.y()) - from, line.what, kDragSteps));
        Idle();
        EXPECT_TRUE(Bytes() != before) << "the line is drawn in the first bar";
        EXPECT_EQ(RestHoldsNoMusic::FaultIn(rest), nullptr);
        EXPECT_EQ(Fault(), nullptr);
        EXPECT_EQ(RestsAndEndings(document), kPartReading);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_TRUE(Bytes() == before);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A "p" written into the first bar, marked alone and copied, then pasted
// with the caret in the rest: the mark would stand in the rest, so the paste
// is refused with the rule's message, and the part stays as it was.
TEST_F(RestHoldsNoMusicTest, AMarkPastedIntoTheRestIsRefusedWithTheRulesMessage) {
    ASSERT_TRUE(RunCommand(kCmdZoom100));
    Dinamiche* mark = PianoInFirstBar();
    ASSERT_NE(mark, nullptr) << "the p clicked into the first bar";
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    const Rect box = PageBoxOf(mark);
    constexpr int32_t kAround = 20;
    MarkPageBand(*view, Point{box.left - kAround, box.top - kAround},
                 Point{box.right + kAround, box.bottom + kAround});
    ASSERT_TRUE(RunCommand(kCmdEditCopy));
    view->GetPort()->DeleteSelection();
    MultiMeasure* rest = rest_doors::FirstRest(document);
    System* system = SystemMeasureRel::GetSystem(rest);
    Staff* staff = Children<MeasureMeasureStaffRel>(rest).Next()->GetStaff();
    {
        BorrowedDeviceContext borrowed(*view);
        view->GetCaret()->MoveTo(view->GetPort(), document, view->GetPage(),
                                 view->GetPage()->GetLeftMargin() + rest->GetLeft() - system->GetLeft() +
                                     rest->GetWidth() / 2,
                                 system->GetTop() + staff->GetTop() + staff->GetLineSpace());
        view->GetCaret()->Enable();
    }
    ASSERT_EQ(view->GetCaret()->GetCoordinate()->measure, rest);
    const std::vector<uint8_t> before = Bytes();
    messages.clear();
    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    Idle();
    EXPECT_EQ(messages, std::vector<std::string>{RuleMessage()});
    ExpectUntouched(before);
}

} // namespace
