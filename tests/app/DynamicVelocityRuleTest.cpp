// One rule for the velocity in force, through the started program: a chord
// sounds at the last dynamics mark of its staff that sets a velocity, at or
// before it, carried over measures; with none, at the score's own velocity.
// A mark dragged or erased changes only the chords whose governing mark it
// changed, and those then sound at the mark now in force; every other chord
// keeps its velocity, one given with "Changer la vélocité" included. A mark
// that sets no velocity (sfz) changes none, wherever it goes. A mark clicked
// or dragged with its glyph under a note's head governs that note.
#include "ExportedStrikes.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "PartExtractingShell.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "ShellPress.h"
#include "SpacingDialog.h"
#include "VelocityLedger.h"

#include "app/CMainFrame.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "app/TaskExport.h"
#include "dialogs/commands/DValoriDinamica.h"
#include "dialogs/options/DValoriDinamiche.h"
#include "display/InsertionCaret.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/clipboard/PasteVoiceSupport.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/GraceChord.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/ui/DocumentTemplate.h"
#include "resources/CommandIds.h"
#include "store/CurrentPoolScope.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/DynamicInsertion.h"
#include "tools/insert/PaletteToolState.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kPianoInRule = 4;       // "Dp"
constexpr int kForteInRule = 7;       // "Df"
constexpr int kFortissimoInRule = 8;  // "Dff"
constexpr int kSforzandoInRule = 15;  // "Dsfz", which sets no velocity
constexpr int kSetByHandInRule = 110; // what "Changer la vélocité" gives every note
constexpr int32_t kChordXsInRule[] = {200, 500, 800};
constexpr int32_t kMarkYInRule = 5000; // thousandths of a line space under the staff's top line
constexpr int kNoVelocityCommandInRule = -1;
// A band under the staff that holds its dynamics marks and none of its notes,
// in thousandths of a line space under the staff's top line.
constexpr int32_t kBandTopInRule = 4500;
constexpr int32_t kBandBottomInRule = 8000;
constexpr uint8_t kEighthInRule = 8;      // note-value code of an eighth
constexpr int32_t kGraceLineInRule = 1;   // the grace note's line, in line spaces under the staff's top line
constexpr int32_t kGraceXInRule = 350;    // a grace chord before the first measure's second chord
constexpr int32_t kNewGraceXInRule = 650; // where a second grace chord is clicked
// A second voice's note a second under the first voice's, its stem down.
constexpr int16_t kSecondStepInRule = 4;
constexpr uint8_t kStemDownInRule = 0;
// A velocity "Changer la vélocité" gives one chord, and the new values of ff
// and p given in "Configuration des dynamiques".
constexpr int kByHandInRule = 77;
constexpr int kNewFortissimoInRule = 100;
constexpr int kNewPianoInRule = 50;
// How far (thousandths of the usable width) a mark written at a chord's place
// may stand from it: the written place is rounded through the page.
constexpr int32_t kMarkPlaceSlackInRule = 2;

// A dynamics mark at a place of the staff: measure and thousandths of its usable width.
struct PlacedMarkInRule {
    int kind;
    int measure;
    int32_t x;
};

// What is done to the mark of the case that is named last.
enum class MarkAction { kDrag, kErase };

class DynamicVelocityRuleTest : public PartExtractingShell {
protected:
    void SetUp() override {
        PartExtractingShell::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    // The three quarter chords of each measure on the first staff.
    static void WriteQuarterChords(ScoreBuilder& score, GraphicPort* port) {
        for (Measure* measure : score.MeasuresOf(0))
            for (int32_t x : kChordXsInRule) {
                ChordSpec chord;
                chord.x = x;
                score.Chord(port, measure, chord);
            }
    }

    // A page of one system of two measures, three quarter chords in each on
    // the first staff, eighth grace chords at the given x of the first, with
    // the marks; written without sound events, so that opening it gives every
    // chord the velocity of the mark that governs it.
    void OpenWithMarks(const std::vector<PlacedMarkInRule>& marks, const std::vector<int32_t>& graceXs = {},
                       const std::vector<int32_t>& lowerXs = {}) {
        const QString path = folder.filePath(QStringLiteral("marks-%1.zun").arg(++written));
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [&](ScoreBuilder& score, GraphicPort* port) {
            WriteQuarterChords(score, port);
            for (int32_t x : lowerXs) {
                ChordSpec lower;
                lower.x = x, lower.docStaff = 1;
                score.Chord(port, score.MeasuresOf(0).at(0), lower);
            }
            for (int32_t x : graceXs) {
                ChordSpec grace;
                grace.x = x, grace.value = kEighthInRule, grace.grace = true;
                score.Chord(port, score.MeasuresOf(0).at(0), grace);
            }
            for (const PlacedMarkInRule& mark : marks)
                score.Dynamics(port, score.MeasuresOf(0).at(mark.measure), 0, mark.kind, mark.x,
                               kMarkYInRule);
        }));
        OpenView(path);
    }

    // The same page with a second voice on the first staff: a quarter a
    // second under the first measure's first chord, stem down, so that the
    // layout sets one head beside the other.
    void OpenWithSecond() {
        const QString path = folder.filePath(QStringLiteral("second-%1.zun").arg(++written));
        ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [&](ScoreBuilder& score, GraphicPort* port) {
            WriteQuarterChords(score, port);
            ChordSpec second;
            second.x = kChordXsInRule[0], second.voice = 2, second.direction = kStemDownInRule;
            second.steps = {kSecondStepInRule};
            score.Chord(port, score.MeasuresOf(0).at(0), second);
        }));
        OpenView(path);
    }

    void OpenView(const QString& path) {
        view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
        cells = FirstStaffCells(view);
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        view->ClearUndo();
    }

    // The first staff's measure staves of the view's page, in score order.
    static std::vector<MeasureStaff*> FirstStaffCells(CZunaWinView* of) {
        std::vector<MeasureStaff*> found;
        for (System* system : Children<PageSystemRel>(of->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                found.push_back(Children<MeasureMeasureStaffRel>(measure).Next());
        return found;
    }

    // The velocities of the first staff's chords (Velocities) in the part
    // of the first staff that "Extraction de parties" writes and opens.
    std::vector<int> PartVelocities() {
        EXPECT_TRUE(Extract(0, folder.filePath(QStringLiteral("part-%1.zun").arg(++written))));
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        CZunaWinView* part = opened->ScoreView();
        if (!part || part == view) {
            ADD_FAILURE() << "no part opened";
            return {};
        }
        CurrentPoolScope scope(part->GetPool());
        return Velocities(FirstStaffCells(part));
    }

    // Every note of the marked page takes the value through "Changer la vélocité".
    void SetEveryVelocity(int value) {
        MarkWholePage(*view);
        SetMarkedVelocity(value);
    }
    // The marked notes take the value through "Changer la vélocité".
    void SetMarkedVelocity(int value) {
        EXPECT_TRUE(DriveModalDialog<DValoriDinamica>([&] { EXPECT_TRUE(RunCommand(kCmdChangeVelocity)); },
                                                      [&](DValoriDinamica& dialog) {
                                                          ClickItem(dialog, DValoriDinamica::kSingleValue);
                                                          dialog.SetItemText(DValoriDinamica::kValueField,
                                                                             QString::number(value));
                                                          dialog.OnOK();
                                                      }));
        view->GetPort()->DeleteSelection();
    }

    Dinamiche* MarkIn(int measure, int kind) {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cells.at(measure)))
            if (auto* mark = dynamic_cast<Dinamiche*>(symbol))
                if (std::string(mark->GetGlyph()->GetName()) == DynamicGlyphName(int16_t(kind))) return mark;
        return nullptr;
    }

    // The page x of a place of the first staff in the measure.
    int32_t PageX(MeasureStaff* cell, int32_t x) {
        BorrowedDeviceContext borrowed(*view);
        Measure* measure = DocMeasureStaffRel::GetMeasure(cell);
        System* system = SystemMeasureRel::GetSystem(measure);
        const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, cell->GetStaff()->GetLineSpace());
        return view->GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
               (measure->GetWidth() - header) * x / 1000;
    }

    Point MiddleOf(DrawPatch* object) {
        BorrowedDeviceContext borrowed(*view);
        RectList rects;
        object->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, view->GetSheet());
        if (rects.empty()) return Point{0, 0};
        return Point{(rects[0].left + rects[0].right) / 2, (rects[0].top + rects[0].bottom) / 2};
    }

    // Drags the mark with the arrow sideways to x of its measure, or of the
    // measure staff `into` on the same system.
    void DragTo(Dinamiche* mark, int32_t x, MeasureStaff* into = nullptr) {
        MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
        Point offset{0, 0};
        mark->GetOffset(offset);
        const Point middle = MiddleOf(mark);
        const int32_t by = PageX(into ? into : cell, x) - PageX(cell, offset.h);
        const QPoint from = PageToDevice(view, middle.h, middle.v);
        const QPoint to = PageToDevice(view, middle.h + by, middle.v);
        EXPECT_TRUE(DragBy(view->viewport(), from, to - from, "the dynamics mark"));
    }

    // Marks a band over the whole first staff around x of the measure, as
    // wide as the room between the measure's chords.
    void MarkAroundChord(int measure, int32_t x) {
        MeasureStaff* cell = cells.at(measure);
        const Staff* staff = cell->GetStaff();
        System* system = SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(cell));
        const int32_t room = (kChordXsInRule[1] - kChordXsInRule[0]) / 3;
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        MarkPageBand(
            *view, Point{PageX(cell, x - room), system->GetTop() + staff->GetTop() - staff->GetLineSpace()},
            Point{PageX(cell, x + room), system->GetTop() + staff->GetBottom() + staff->GetLineSpace()});
    }

    // Erases the mark with the eraser, clicking the middle of its rectangle.
    void Erase(Dinamiche* mark) {
        ASSERT_TRUE(RunCommand(kCmdCursorEraser));
        const Point middle = MiddleOf(mark);
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, middle.h, middle.v)));
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    }

    // The velocity of every chord of the cells' first staff in x order (-1
    // when its notes disagree), measure by measure.
    std::vector<int> Velocities(const std::vector<MeasureStaff*>& of) {
        std::vector<int> found;
        for (MeasureStaff* cell : of)
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                        int velocity = -2;
                        for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                            const int each = NoteOnOf(note) ? NoteOnOf(note)->GetVelocity() : -1;
                            velocity = velocity == -2 || velocity == each ? each : -1;
                        }
                        found.push_back(velocity);
                    }
        return found;
    }
    std::vector<int> Velocities() { return Velocities(cells); }

    int Velocity(int kind) { return DynamicVelocity(score, int16_t(kind)); }

    // Where the head of the measure's chord at x is: its left edge and its
    // width, in thousandths of the measure's usable width.
    std::pair<int32_t, int32_t> HeadAt(int measure, int32_t chordX) {
        BorrowedDeviceContext borrowed(*view);
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cells.at(measure)))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol))
                    if (ChordSymbol* placed = chord->GetChordSymbol(); placed && placed->GetX() == chordX)
                        return {chordX, placed->FirstStem()->HeadWidth(view->GetPort())};
        ADD_FAILURE() << "no chord at " << chordX << " in measure " << measure;
        return {chordX, 0};
    }
    // The middle of that head.
    int32_t HeadMiddle(int measure, int32_t chordX) {
        const auto [left, width] = HeadAt(measure, chordX);
        return left + width / 2;
    }

    // Clicks the dynamic from the palette with the glyph's left edge at x of
    // the measure, under the first staff.
    void ClickDynamic(int kind, int measure, int32_t x) {
        ui::Palette* palette = frame->Palette(CMainFrame::kDynamics);
        if (!palette->isVisible()) {
            ASSERT_TRUE(RunCommand(kCmdPaletteDynamics));
        }
        ASSERT_TRUE(
            PressPaletteButton(static_cast<SymbolPalette*>(palette), kCmdToolDynamicsFirst + kind - 1));
        MeasureStaff* cell = cells.at(measure);
        const Staff* staff = cell->GetStaff();
        System* system = SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(cell));
        const int32_t y = system->GetTop() + staff->GetTop() + staff->GetLineSpace() * kMarkYInRule / 1000;
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, PageX(cell, x), y)));
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    }

    // The velocities of the note-ons of the file "Exporter MIDI" writes, in
    // the file's order, as midicsv reads them.
    std::vector<int> ExportedVelocities() {
        const QString path = folder.filePath(QStringLiteral("export-%1.mid").arg(++written));
        TaskExport::SetPathChooser([path](const QString&) { return path; });
        EXPECT_TRUE(RunCommand(kCmdExportMidi));
        TaskExport::SetPathChooser(nullptr);
        std::vector<int> velocities;
        for (const ExportedNoteEvent& event : NoteEventsInFile(path))
            if (event.strike) velocities.push_back(event.velocity);
        return velocities;
    }

    // Marks a band under the first staff of the measure, over its marks and clear of its notes.
    void MarkUnderStaff(int measure) {
        MeasureStaff* cell = cells.at(measure);
        const Staff* staff = cell->GetStaff();
        System* system = SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(cell));
        const int32_t top =
            system->GetTop() + staff->GetTop() + staff->GetLineSpace() * kBandTopInRule / 1000;
        const int32_t bottom =
            system->GetTop() + staff->GetTop() + staff->GetLineSpace() * kBandBottomInRule / 1000;
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        WRegion* area = view->GetPort()->NewRegion();
        Point topLeft{PageX(cell, 0), top};
        Point bottomRight{PageX(cell, 1000), bottom};
        view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
        view->GetPort()->SetSelection(area);
    }

    // Puts the caret on the first staff at x of the measure.
    void CaretAt(int measure, int32_t x) {
        MeasureStaff* cell = cells.at(measure);
        System* system = SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(cell));
        const int32_t h = PageX(cell, x) + 1;
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), score, view->GetPage(), h,
                                 system->GetTop() + cell->GetStaff()->GetTop() +
                                     cell->GetStaff()->GetLineSpace());
        view->GetCaret()->Enable();
    }

    // Clicks an eighth grace note into the first measure at x. The palette's
    // tool outlives a program: the notes are chosen, the grace switch turned
    // on only when off, and back after.
    void ClickGraceNote(int32_t x) {
        const bool graceWasOn = GraceMode() != 0;
        if (!graceWasOn) {
            ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
        }
        ClickNote(cells.at(0), x, kCmdToolEighthNote);
        if (!graceWasOn) {
            ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
        }
    }

    // Clicks a note of the tool's value into the measure staff at x.
    void ClickNote(MeasureStaff* cell, int32_t x, int tool) {
        SetPaletteToolKind(kToolNotes);
        ASSERT_TRUE(RunCommand(tool));
        ASSERT_TRUE(RunCommand(kCmdCursorInsert));
        const Staff* staff = cell->GetStaff();
        System* system = SystemMeasureRel::GetSystem(DocMeasureStaffRel::GetMeasure(cell));
        const int32_t y = system->GetTop() + staff->GetTop() + staff->GetLineSpace() * kGraceLineInRule;
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, PageX(cell, x), y)));
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    }

    // The places of the measure staff's chords that are no grace chords, in
    // order; the first measure's first staff's by default.
    std::vector<int32_t> ChordPlaces(MeasureStaff* cell = nullptr) {
        std::vector<int32_t> places;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell ? cell : cells.at(0)))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol); chord && !dynamic_cast<GraceChord*>(chord))
                    places.push_back(ChordSymbolChordRel::GetChordSymbol(chord)->GetX());
        return places;
    }

    QTemporaryDir folder;
    int written = 0;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
    std::vector<MeasureStaff*> cells;
};

} // namespace

TEST_F(DynamicVelocityRuleTest, AMarkMovedOrErasedChangesOnlyTheChordsItStopsOrStartsGoverning) {
    OpenWithMarks({});
    const int s = NoteOn::kScoreVelocity;
    const int p = Velocity(kPianoInRule);
    const int ff = Velocity(kFortissimoInRule);
    const int hand = kSetByHandInRule;
    struct Case {
        const char* what;
        std::vector<PlacedMarkInRule> marks; // the last is dragged or erased
        int setByHand;                       // the velocity every note is given first, if any
        std::vector<int> opened;             // the velocities at open, or after the velocity command
        MarkAction action;
        int32_t toX; // where a drag takes the mark in its measure
        std::vector<int> after;
    };
    const Case cases[] = {
        {"an sfz dragged over chords set by hand",
         {{kSforzandoInRule, 1, 100}},
         hand,
         {hand, hand, hand, hand, hand, hand},
         MarkAction::kDrag,
         600,
         {hand, hand, hand, hand, hand, hand}},
        {"an sfz erased among chords set by hand",
         {{kSforzandoInRule, 1, 100}},
         hand,
         {hand, hand, hand, hand, hand, hand},
         MarkAction::kErase,
         0,
         {hand, hand, hand, hand, hand, hand}},
        {"ff under a chord dragged right: the chords it leaves follow the p before",
         {{kPianoInRule, 0, 100}, {kFortissimoInRule, 1, 200}},
         kNoVelocityCommandInRule,
         {p, p, p, ff, ff, ff},
         MarkAction::kDrag,
         650,
         {p, p, p, p, p, ff}},
        {"ff under a chord erased: its chords follow the p before",
         {{kPianoInRule, 0, 100}, {kFortissimoInRule, 1, 200}},
         kNoVelocityCommandInRule,
         {p, p, p, ff, ff, ff},
         MarkAction::kErase,
         0,
         {p, p, p, p, p, p}},
        {"ff dragged right over chords set by hand: the chord it still governs keeps its own",
         {{kPianoInRule, 0, 100}, {kFortissimoInRule, 1, 200}},
         hand,
         {hand, hand, hand, hand, hand, hand},
         MarkAction::kDrag,
         650,
         {hand, hand, hand, p, p, hand}},
        {"p dragged left over the first chords: they come under it, the rest keep it",
         {{kPianoInRule, 0, 650}},
         kNoVelocityCommandInRule,
         {s, s, p, p, p, p},
         MarkAction::kDrag,
         150,
         {p, p, p, p, p, p}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWithMarks(c.marks);
        if (c.setByHand != kNoVelocityCommandInRule) SetEveryVelocity(c.setByHand);
        ASSERT_EQ(Velocities(), c.opened);
        const PlacedMarkInRule& last = c.marks.back();
        Dinamiche* mark = MarkIn(last.measure, last.kind);
        ASSERT_NE(mark, nullptr);
        view->ClearUndo();
        const std::vector<uint8_t> before = SavedBytes();
        const velocities::Ledger sounded = velocities::Read(view);
        if (c.action == MarkAction::kDrag)
            DragTo(mark, c.toX);
        else
            Erase(mark);
        EXPECT_EQ(Velocities(), c.after);
        // The check the command sweep and the random session run after every step finds the same.
        EXPECT_EQ(velocities::Faults(sounded, velocities::Read(view), velocities::Setter::kMarksOnly, {},
                                     c.action == MarkAction::kDrag),
                  std::vector<std::string>{});
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
        EXPECT_EQ(Velocities(), c.opened);
    }
}

// The minuet opens with mf at the start of its first measure: dragged right
// to x 788 it leaves the chords before it at the score's velocity and governs
// those at and after it.
TEST_F(DynamicVelocityRuleTest, TheMinuetsFirstMarkDraggedRightLeavesTheChordsBeforeItAtTheScoresVelocity) {
    OpenView(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    Dinamiche* mark = nullptr;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(DocMeasureStaffRel::GetMeasure(cells.at(0))))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* each = dynamic_cast<Dinamiche*>(symbol); each && !mark) mark = each;
    ASSERT_NE(mark, nullptr);
    MeasureStaff* cell = MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark);
    const std::vector<int> opened = Velocities({cell});
    ASSERT_GE(opened.size(), 2u);
    const int mf = opened.front();
    ASSERT_NE(mf, NoteOn::kScoreVelocity);
    ASSERT_EQ(opened, std::vector<int>(opened.size(), mf));
    DragTo(mark, 788);
    ASSERT_EQ(MeasureStaffMeasStaffSymRel::GetMeasureStaff(mark), cell);
    Point at{0, 0};
    mark->GetOffset(at);
    ASSERT_GT(at.h, 500);
    std::vector<int> expected;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol))
                expected.push_back(chord->GetChordSymbol()->GetX() >= at.h ? mf : NoteOn::kScoreVelocity);
    EXPECT_EQ(Velocities({cell}), expected);
}

// A mark cut from a band under the staff takes its chords back to the mark
// before it; pasted at the caret it governs the chords after it there.
TEST_F(DynamicVelocityRuleTest, AMarkCutOrPastedChangesTheChordsItStopsOrStartsGoverning) {
    OpenWithMarks({{kPianoInRule, 0, 100}, {kFortissimoInRule, 1, 100}});
    const int p = Velocity(kPianoInRule);
    const int ff = Velocity(kFortissimoInRule);
    ASSERT_EQ(Velocities(), (std::vector<int>{p, p, p, ff, ff, ff}));
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<int> after;
    };
    const Step steps[] = {
        {"the ff cut",
         [&] {
             MarkUnderStaff(1);
             ASSERT_TRUE(RunCommand(kCmdEditCut));
         },
         {p, p, p, p, p, p}},
        {"the ff pasted in the first measure",
         [&] {
             view->GetPort()->DeleteSelection();
             CaretAt(0, 350);
             ASSERT_TRUE(RunCommand(kCmdEditPaste));
         },
         {p, ff, ff, ff, ff, ff}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const velocities::Ledger sounded = velocities::Read(view);
        step.run();
        EXPECT_EQ(Velocities(), step.after);
        EXPECT_EQ(velocities::Faults(sounded, velocities::Read(view), velocities::Setter::kMarksOnly),
                  std::vector<std::string>{});
    }
}

// A grace note clicked into a voice times every grace run of the voice anew:
// the grace chords already there keep the velocity their mark or the velocity
// command gave them. Before, they went back to the score's own velocity.
TEST_F(DynamicVelocityRuleTest, AGraceNoteClickedKeepsTheVelocitiesOfTheGraceChordsAlreadyInItsVoice) {
    const struct {
        const char* what;
        int setByHand;
    } cases[] = {
        {"under a p", kNoVelocityCommandInRule},
        {"set by hand", kSetByHandInRule},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWithMarks({{kPianoInRule, 0, 100}}, {kGraceXInRule});
        if (c.setByHand != kNoVelocityCommandInRule) SetEveryVelocity(c.setByHand);
        const int given = c.setByHand != kNoVelocityCommandInRule ? c.setByHand : Velocity(kPianoInRule);
        const std::vector<int> opened = Velocities();
        ASSERT_EQ(opened, std::vector<int>(opened.size(), given));
        ASSERT_EQ(opened.size(), 7u);
        const velocities::Ledger sounded = velocities::Read(view);
        ClickGraceNote(kNewGraceXInRule);
        const std::vector<int> after = Velocities();
        ASSERT_EQ(after.size(), opened.size() + 1) << "the grace note was not entered";
        // The grace chord there before is the second symbol of the voice.
        EXPECT_EQ(after.at(1), given);
        EXPECT_EQ(velocities::Faults(sounded, velocities::Read(view), velocities::Setter::kMarksOnly),
                  std::vector<std::string>{});
    }
}

// A grace note clicked before a chord lays its measure out anew, and the
// chords move: each dynamics mark moves with the chord it stood under, so it
// is still printed under that chord, not under the grace note, and governs
// the same chords. Before, the marks stayed behind.
TEST_F(DynamicVelocityRuleTest, AGraceNoteClickedBeforeAChordKeepsEachMarkUnderItsChord) {
    OpenWithMarks({{kPianoInRule, 0, kChordXsInRule[0]}, {kFortissimoInRule, 0, kChordXsInRule[1]}});
    const std::vector<int> opened = Velocities();
    const velocities::Ledger sounded = velocities::Read(view);
    ClickGraceNote(kChordXsInRule[1] - kGraceXInRule / 2);
    const std::vector<int32_t> places = ChordPlaces();
    ASSERT_EQ(places.size(), std::size(kChordXsInRule));
    ASSERT_NE(places.at(1), kChordXsInRule[1]) << "the measure was not laid out anew";
    const int kinds[] = {kPianoInRule, kFortissimoInRule};
    for (size_t chord = 0; chord < std::size(kinds); ++chord) {
        Dinamiche* mark = MarkIn(0, kinds[chord]);
        ASSERT_NE(mark, nullptr);
        Point offset{0, 0};
        mark->GetOffset(offset);
        EXPECT_NEAR(offset.h, places.at(chord), kMarkPlaceSlackInRule) << "mark " << chord;
    }
    EXPECT_EQ(velocities::Faults(sounded, velocities::Read(view), velocities::Setter::kMarksOnly),
              std::vector<std::string>{});
    EXPECT_EQ(Velocities().size(), opened.size() + 1) << "the grace note was not entered";
}

// A note clicked into the lower staff before its chord lays the measure out
// anew: the upper staff's mark stays under the upper staff's chord it was
// written for, wherever the lower staff's chords go, and governs the same
// chords. Before, the mark went with the lower staff's chord that had stood
// at its place, and the upper chord under it kept the mark's velocity.
TEST_F(DynamicVelocityRuleTest, ANoteClickedIntoAnotherStaffLeavesEachMarkUnderItsOwnStaffsChord) {
    OpenWithMarks({{kFortissimoInRule, 0, kChordXsInRule[0]}}, {}, {kChordXsInRule[0]});
    auto staves = Children<MeasureMeasureStaffRel>(DocMeasureStaffRel::GetMeasure(cells.at(0)));
    staves.Next();
    MeasureStaff* lower = staves.Next();
    ASSERT_NE(lower, nullptr);
    const velocities::Ledger sounded = velocities::Read(view);
    ClickNote(lower, kChordXsInRule[0] / 2, kCmdTool128thNote);
    ASSERT_EQ(ChordPlaces(lower).size(), 2u) << "the note was not entered";
    ASSERT_NE(ChordPlaces(lower).at(1), kChordXsInRule[0]) << "the measure was not laid out anew";
    Dinamiche* mark = MarkIn(0, kFortissimoInRule);
    ASSERT_NE(mark, nullptr);
    Point offset{0, 0};
    mark->GetOffset(offset);
    EXPECT_NEAR(offset.h, ChordPlaces().at(0), kMarkPlaceSlackInRule);
    EXPECT_EQ(velocities::Faults(sounded, velocities::Read(view), velocities::Setter::kMarksOnly),
              std::vector<std::string>{});
}

// A dynamic clicked from the palette, or dragged, with its glyph under a
// chord's head, as a musician writes it under the note, governs that chord:
// it sounds at the mark's velocity in the score, in the exported file and
// in the extracted part, after Undo and Redo alike, and the page shows it
// where a full redraw does. Before, only a glyph that began at or left of
// the head's left edge did, and the chord under it kept the velocity before.
TEST_F(DynamicVelocityRuleTest, AMarkWhoseGlyphStandsUnderAHeadGovernsThatChord) {
    OpenWithMarks({});
    const int s = NoteOn::kScoreVelocity;
    const int p = Velocity(kPianoInRule);
    const int f = Velocity(kForteInRule);
    const int ff = Velocity(kFortissimoInRule);
    struct Case {
        const char* what;
        std::vector<PlacedMarkInRule> marks; // a drag takes the last one
        std::vector<int> opened;
        int kind;       // the mark clicked, or 0 for the drag
        int measure;    // where the glyph's left edge goes: the middle of the head
        int32_t chordX; // of the chord at this x of the measure
        std::vector<int> after;
    };
    const Case cases[] = {
        {"p clicked under the first chord of the second measure after an ff",
         {{kFortissimoInRule, 0, 100}},
         {ff, ff, ff, ff, ff, ff},
         kPianoInRule,
         1,
         kChordXsInRule[0],
         {ff, ff, ff, p, p, p}},
        {"f clicked under the last chord of the first measure",
         {},
         {s, s, s, s, s, s},
         kForteInRule,
         0,
         kChordXsInRule[2],
         {s, s, f, f, f, f}},
        {"ff dragged from the second measure under the first measure's middle chord",
         {{kFortissimoInRule, 1, 100}},
         {s, s, s, ff, ff, ff},
         0,
         0,
         kChordXsInRule[1],
         {s, ff, ff, ff, ff, ff}},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWithMarks(c.marks);
        ASSERT_EQ(Velocities(), c.opened);
        const std::vector<uint8_t> before = SavedBytes();
        const velocities::Ledger sounded = velocities::Read(view);
        const int32_t under = HeadMiddle(c.measure, c.chordX);
        const auto edit = [&] {
            if (c.kind) {
                ClickDynamic(c.kind, c.measure, under);
                return;
            }
            Dinamiche* mark = MarkIn(c.marks.back().measure, c.marks.back().kind);
            ASSERT_NE(mark, nullptr);
            DragTo(mark, under, cells.at(c.measure));
        };
        const auto undo = [&] {
            const bool ran = RunCommand(kCmdEditUndo);
            EXPECT_EQ(SavedBytes(), before);
            EXPECT_EQ(Velocities(), c.opened);
            return ran;
        };
        // The page after the edit, its Undo and its Redo is what a full redraw shows.
        ExpectEditRepaintsAll(view, "dynamic-under-head-" + std::to_string(++number), edit, undo,
                              [&] { return RunCommand(kCmdEditRedo); });
        const int kind = c.kind ? c.kind : c.marks.back().kind;
        Dinamiche* mark = MarkIn(c.measure, kind);
        ASSERT_NE(mark, nullptr) << "the mark is not in the measure";
        Point at{0, 0};
        mark->GetOffset(at);
        const auto [headLeft, headWidth] = HeadAt(c.measure, c.chordX);
        EXPECT_TRUE(at.h >= headLeft - kMarkPlaceSlackInRule && at.h < headLeft + headWidth)
            << "the glyph begins at " << at.h << ", not under the head at " << headLeft << " .. "
            << headLeft + headWidth;
        EXPECT_EQ(Velocities(), c.after);
        EXPECT_EQ(
            velocities::Faults(sounded, velocities::Read(view), velocities::Setter::kMarksOnly, {}, !c.kind),
            std::vector<std::string>{});
        EXPECT_EQ(ExportedVelocities(), c.after);
        EXPECT_EQ(PartVelocities(), c.after);
    }
}

// Two voices strike together a second apart: the layout sets the second
// voice's head beside the first's. A dynamic clicked with its glyph under
// the head set aside governs the moment: both chords sound at its velocity,
// in the score and in the exported file. Before, the mark stood at the
// chord set aside and governed it alone, and the other chord of the moment
// kept the score's own velocity.
TEST_F(DynamicVelocityRuleTest, AMarkUnderAHeadSetBesideAnotherVoicesGovernsBothChordsOfTheMoment) {
    OpenWithSecond();
    ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, 2));
    // The chords of the first moment, and the one set beside the other.
    std::vector<Chords*> moment;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(cells.at(0)))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
            if (auto* chord = dynamic_cast<Chords*>(symbol)) moment.push_back(chord);
            break;
        }
    ASSERT_EQ(moment.size(), 2u);
    const int32_t first = ChordSymbolChordRel::GetChordSymbol(moment[0])->GetX();
    const int32_t second = ChordSymbolChordRel::GetChordSymbol(moment[1])->GetX();
    ASSERT_NE(first, second) << "no head was set beside the other";
    const int32_t aside = std::max(first, second);
    const velocities::Ledger sounded = velocities::Read(view);
    ClickDynamic(kForteInRule, 0, HeadMiddle(0, aside));
    Dinamiche* mark = MarkIn(0, kForteInRule);
    ASSERT_NE(mark, nullptr);
    Point at{0, 0};
    mark->GetOffset(at);
    EXPECT_NEAR(at.h, aside, kMarkPlaceSlackInRule);
    for (Chords* chord : moment)
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            EXPECT_EQ(NoteOnOf(note)->GetVelocity(), Velocity(kForteInRule))
                << "the chord at " << ChordSymbolChordRel::GetChordSymbol(chord)->GetX();
    EXPECT_EQ(velocities::Faults(sounded, velocities::Read(view), velocities::Setter::kMarksOnly),
              std::vector<std::string>{});
    const std::vector<int> exported = ExportedVelocities();
    EXPECT_EQ(std::count(exported.begin(), exported.end(), Velocity(kForteInRule)), 2 + 2 + 3)
        << "the moment's two chords, the first measure's two later ones and the second measure's three";
}

// New values in "Configuration des dynamiques": every chord still at the
// velocity its mark gave takes the mark's new value, at once and as a note
// entered under the mark takes it; a velocity set by hand stays. Undo gives
// the old values and velocities back. Before, the chords kept the old values, and a note
// entered under the ff played 100 between neighbours at 95.
TEST_F(DynamicVelocityRuleTest, NewDynamicsValuesReachTheChordsThatFollowTheirMarks) {
    OpenWithMarks({{kFortissimoInRule, 0, 100}, {kPianoInRule, 1, 100}});
    const int ff = Velocity(kFortissimoInRule), p = Velocity(kPianoInRule);
    ASSERT_EQ(Velocities(), (std::vector<int>{ff, ff, ff, p, p, p}));
    MarkAroundChord(1, kChordXsInRule[1]);
    SetMarkedVelocity(kByHandInRule);
    view->GetPort()->DeleteSelection();
    ASSERT_EQ(Velocities(), (std::vector<int>{ff, ff, ff, p, kByHandInRule, p}));
    const std::vector<uint8_t> before = SavedBytes();
    const velocities::Ledger sounded = velocities::Read(view);
    EXPECT_TRUE(DriveModalDialog<DValoriDinamiche>(
        [&] { ASSERT_TRUE(RunCommand(kCmdDynamicsOptions)); },
        [](DValoriDinamiche& dialog) {
            // The dialog's fields stand in the order of the values it keeps.
            const auto field = [](int kind) {
                return DValoriDinamiche::kFields[size_t(DynamicsKinds::VelocityEntry(kind) - 1)];
            };
            dialog.SetItemText(field(kFortissimoInRule), QString::number(kNewFortissimoInRule));
            dialog.SetItemText(field(kPianoInRule), QString::number(kNewPianoInRule));
            ClickItem(dialog, ui::kIdOk);
        }));
    const int newFf = kNewFortissimoInRule, newP = kNewPianoInRule;
    EXPECT_EQ(Velocities(), (std::vector<int>{newFf, newFf, newFf, newP, kByHandInRule, newP}));
    EXPECT_EQ(velocities::Faults(sounded, velocities::Read(view), velocities::Setter::kMarksOnly),
              std::vector<std::string>{});
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(Velocities(), (std::vector<int>{ff, ff, ff, p, kByHandInRule, p}));
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    ClickNote(cells.at(0), (kChordXsInRule[1] + kChordXsInRule[2]) / 2, kCmdToolQuarterNote);
    EXPECT_EQ(Velocities(), (std::vector<int>{newFf, newFf, newFf, newFf, newP, kByHandInRule, newP}));
}
