// Which notes a dynamics mark governs is one rule (DynamicMarkVelocities),
// kept by every door into the score, through the started program: a piano of
// two voices in its right hand, "p" and "f" written between its two staves
// in measure 1 (they govern both hands), "mp" over the right hand in measure
// 3, and a tie into measures 2 and 3 each. After each door the check the
// command sweep and the random session run after every step
// (VelocityLedger.h) finds nothing, and the notes the door concerns sound as
// their marks say:
// - an edit of the first voice (the eraser, "Effacer", "Couper", "Changer les
//   durées") moves its later quarters to earlier moments; the second voice,
//   which it leaves alone, keeps the marks it stood under, and its sound.
//   Before, the f went with the first voice's quarter to an earlier moment
//   and the second voice's eighths went from 45 to 85;
// - a "p" clicked, or "mp" dragged, between the two staves governs both
//   hands. Before, the hand of the other staff kept its velocity (64);
// - a note that a tie held on sounds by itself, at its mark's velocity, once
//   the tie goes with "Liaisons" or with the measure it came from. Before, it
//   sounded at 64.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "ShellClicks.h"
#include "ShellPress.h"
#include "StructureCommandShell.h"
#include "VelocityLedger.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CMainFrame.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/DCambiaDurate.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/clipboard/PasteVoiceSupport.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOn.h"
#include "model/notes/NoteValue.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"
#include "support/TieLinks.h"
#include "tools/insert/DynamicInsertion.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kTrebleInDoors = 1, kBassInDoors = 2; // document staves
constexpr int kPianoInDoors = 4, kMezzoPianoInDoors = 5, kForteInDoors = 7;
// Thousandths of a line space below the treble's top line: between the
// piano's staves, and over the treble.
constexpr int32_t kBetweenInDoors = 6000, kOverInDoors = -1500;
constexpr int32_t kQuarterXsInDoors[] = {100, 300, 500, 700};
constexpr int32_t kHalfXsInDoors[] = {100, 500};
// The second voice of measure 1: a quarter, two eighths and a half under the
// third quarter, where the f stands.
constexpr struct {
    int32_t x;
    uint8_t value;
} kSecondVoiceInDoors[] = {
    {100, NoteValue::kQuarter}, {300, NoteValue::kEighth}, {400, NoteValue::kEighth}, {500, 2}};
constexpr int16_t kSecondVoiceStepInDoors = -1;
constexpr size_t kEighthButtonInDoors = 4; // of "Changer les durées"

class GoverningMarksDoorsTest : public StructureCommandShell {
protected:
    int SystemsPerPage() const override { return 1; }
    void Change(ScoreBuilder& score, GraphicPort* port) override {
        const std::vector<Measure*>& measures = score.MeasuresOf(0);
        std::vector<ChordSymbol*> quarters;
        for (Measure* measure : measures) {
            for (int32_t x : kQuarterXsInDoors) {
                ChordSpec chord;
                chord.docStaff = kTrebleInDoors, chord.x = x;
                quarters.push_back(score.Chord(port, measure, chord));
            }
            for (int32_t x : kHalfXsInDoors) {
                ChordSpec chord;
                chord.docStaff = kBassInDoors, chord.x = x, chord.value = 2;
                score.Chord(port, measure, chord);
            }
        }
        for (const auto& each : kSecondVoiceInDoors) {
            ChordSpec chord;
            chord.docStaff = kTrebleInDoors, chord.voice = 2, chord.x = each.x, chord.value = each.value;
            chord.direction = 0, chord.steps = {kSecondVoiceStepInDoors};
            score.Chord(port, measures.at(0), chord);
        }
        score.Dynamics(port, measures.at(0), kTrebleInDoors, kPianoInDoors, kQuarterXsInDoors[0],
                       kBetweenInDoors);
        score.Dynamics(port, measures.at(0), kTrebleInDoors, kForteInDoors, kQuarterXsInDoors[2],
                       kBetweenInDoors);
        score.Dynamics(port, measures.at(2), kTrebleInDoors, kMezzoPianoInDoors, kQuarterXsInDoors[0],
                       kOverInDoors);
        const auto note = [](ChordSymbol* symbol) {
            return dynamic_cast<Note*>(
                Children<ChordNoteRel>(static_cast<Chords*>(ScoreBuilder::ChordOf(symbol))).Next());
        };
        LinkTie(note(quarters.at(3)), note(quarters.at(4)));
        LinkTie(note(quarters.at(7)), note(quarters.at(8)));
    }

    MeasureStaff* Cell(int measure, int staff) const {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        int number = 0;
        for (Measure* each : Children<SystemMeasureRel>(system))
            if (++number == measure) {
                int index = 0;
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(each))
                    if (index++ == staff) return cell;
            }
        return nullptr;
    }
    // The chords of a voice (1 or 2) of the staff in the measure.
    std::vector<Chords*> VoiceChords(int measure, int staff, uint16_t voice) const {
        std::vector<Chords*> chords;
        for (Voice* each : Children<MeasureStaffVoiceRel>(Cell(measure, staff)))
            if (each->GetNumber() == voice)
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(each))
                    if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    }
    static Note* FirstNote(Chords* chord) {
        return dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next());
    }
    // The velocity the chords' notes sound at, chord by chord (-1 for a note without a note-on).
    static std::vector<int> Heard(const std::vector<Chords*>& chords) {
        std::vector<int> heard;
        for (Chords* chord : chords) {
            NoteOn* on = NoteOnOf(FirstNote(chord));
            heard.push_back(on ? on->GetVelocity() : -1);
        }
        return heard;
    }
    int Velocity(int kind) const { return DynamicVelocity(score, int16_t(kind)); }

    int32_t PageX(MeasureStaff* cell, int32_t x) {
        BorrowedDeviceContext borrowed(*view);
        Measure* measure = DocMeasureStaffRel::GetMeasure(cell);
        System* system = SystemMeasureRel::GetSystem(measure);
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, cell->GetStaff()->GetLineSpace());
        return view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
               (measure->GetWidth() - header) * x / 1000;
    }
    // The page y of a height of the treble staff, thousandths of its line space below its top line.
    int32_t TrebleY(int32_t y) const {
        MeasureStaff* cell = Cell(1, kTrebleInDoors);
        System* system = SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(cell));
        return system->GetTop() + cell->GetStaff()->GetTop() + cell->GetStaff()->GetLineSpace() * y / 1000;
    }

    // The eraser clicked on the chord's head.
    void Erase(Chords* chord) {
        ASSERT_TRUE(RunCommand(kCmdCursorEraser));
        const Point at = NoteHeadPoint(view, FirstNote(chord));
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, at.h, at.v)));
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    }
    // A band marked around the chord's first head only.
    void MarkHead(Chords* chord) {
        const Point at = NoteHeadPoint(view, FirstNote(chord));
        const int32_t reach = Cell(1, kTrebleInDoors)->GetStaff()->GetLineSpace();
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        MarkPageBand(*view, Point{at.h - reach, at.v - reach}, Point{at.h + reach, at.v + reach});
    }
    // The dynamic clicked from the palette at x of the treble's measure, between the staves.
    void ClickDynamic(int kind, int measure, int32_t x) {
        ui::Palette* palette = frame->Palette(CMainFrame::kDynamics);
        if (!palette->isVisible()) {
            ASSERT_TRUE(RunCommand(kCmdPaletteDynamics));
        }
        ASSERT_TRUE(
            PressPaletteButton(static_cast<SymbolPalette*>(palette), kCmdToolDynamicsFirst + kind - 1));
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, PageX(Cell(measure, kTrebleInDoors), x),
                                                               TrebleY(kBetweenInDoors))));
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    }
    // The mark dragged with the arrow straight down, from over the treble to between the staves.
    void DragDown(Dinamiche* mark) {
        Rect box{};
        {
            BorrowedDeviceContext borrowed(*view);
            RectList rects;
            mark->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, view->GetSheet());
            ASSERT_FALSE(rects.empty());
            box = rects.front();
        }
        const Point middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        const QPoint from = PageToDevice(view, middle.h, middle.v);
        const QPoint to =
            PageToDevice(view, middle.h, middle.v + TrebleY(kBetweenInDoors) - TrebleY(kOverInDoors));
        EXPECT_TRUE(DragBy(view->viewport(), from, to - from, "the dynamics mark"));
    }
    Dinamiche* MarkIn(int measure) const {
        for (StaffMeasureSymbol* symbol :
             Children<MeasureStaffMeasStaffSymRel>(Cell(measure, kTrebleInDoors)))
            if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) return mark;
        return nullptr;
    }
};

TEST_F(GoverningMarksDoorsTest, EveryDoorKeepsWhichNotesAMarkGoverns) {
    const int p = Velocity(kPianoInDoors), mp = Velocity(kMezzoPianoInDoors), f = Velocity(kForteInDoors);
    // The second voice of measure 1, the bass of measure 3, the first quarter of measure 3.
    const auto second = [this] { return Heard(VoiceChords(1, kTrebleInDoors, 2)); };
    const auto bass = [this](int measure) { return Heard(VoiceChords(measure, kBassInDoors, 1)); };
    const auto tiedInto = [this](int measure) {
        return Heard({VoiceChords(measure, kTrebleInDoors, 1).front()});
    };
    struct Door {
        const char* name;
        std::function<void()> step;
        bool byHand; // a drag: the mark moves by hand
        std::function<std::vector<int>()> heard;
        std::vector<int> expected;
    };
    const Door doors[] = {
        {"\"Changer les durées\": the first voice's second quarter made an eighth",
         [&] {
             MarkHead(VoiceChords(1, kTrebleInDoors, 1).at(1));
             EXPECT_TRUE(DriveModalDialog<DCambiaDurate>(
                 [&] { ASSERT_TRUE(RunCommand(kCmdChangeDurations)); },
                 [](DCambiaDurate& dialog) {
                     ClickItem(dialog, DCambiaDurate::kValueButtons[kEighthButtonInDoors]);
                     ClickItem(dialog, ui::kIdOk);
                 }));
             ASSERT_EQ(VoiceChords(1, kTrebleInDoors, 1).at(1)->GetValueCode(), NoteValue::kEighth);
         },
         false,
         second,
         {p, p, p, f}},
        {"the eraser on the first voice's second quarter",
         [&] { Erase(VoiceChords(1, kTrebleInDoors, 1).at(1)); },
         false,
         second,
         {p, p, p, f}},
        {"\"Effacer\" of the first voice's second quarter",
         [&] {
             MarkHead(VoiceChords(1, kTrebleInDoors, 1).at(1));
             ASSERT_TRUE(RunCommand(kCmdEditErase));
         },
         false,
         second,
         {p, p, p, f}},
        {"\"Couper\" of the first voice's second quarter",
         [&] {
             MarkHead(VoiceChords(1, kTrebleInDoors, 1).at(1));
             ASSERT_TRUE(RunCommand(kCmdEditCut));
         },
         false,
         second,
         {p, p, p, f}},
        {"a \"p\" clicked between the staves",
         [&] { ClickDynamic(kPianoInDoors, 3, 300); },
         false,
         [&] { return bass(3); },
         {f, p}},
        {"\"mp\" dragged down between the staves",
         [&] { DragDown(MarkIn(3)); },
         true,
         [&] { return bass(3); },
         {mp, mp}},
        {"a tie taken away with \"Liaisons\"",
         [&] {
             ClickNoteHead(view, FirstNote(VoiceChords(2, kTrebleInDoors, 1).back()));
             ClickNoteHead(view, FirstNote(VoiceChords(3, kTrebleInDoors, 1).front()), true);
             ASSERT_TRUE(RunCommand(kCmdTies));
         },
         false,
         [&] { return tiedInto(3); },
         {mp}},
        {"the measure a tie came from removed",
         [&] { RemoveMeasures(2, 2); },
         false,
         [&] { return tiedInto(2); },
         {mp}},
    };
    view->resize(900, 700);
    view->UpdateNow();
    QCoreApplication::processEvents();
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        const velocities::Ledger before = velocities::Read(view);
        const std::vector<uint8_t> bytes = SavedBytes();
        door.step();
        if (HasFatalFailure()) return;
        ASSERT_NE(SavedBytes(), bytes) << "the door changed nothing";
        EXPECT_EQ(velocities::Faults(before, velocities::Read(view), velocities::Setter::kMarksOnly, {},
                                     door.byHand),
                  std::vector<std::string>{});
        EXPECT_EQ(door.heard(), door.expected);
        view->GetPort()->DeleteSelection();
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        ASSERT_EQ(SavedBytes(), bytes) << "undone";
    }
}

} // namespace
