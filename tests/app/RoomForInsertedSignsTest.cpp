// With "Espacement automatique" on, a sign put into a spaced measure that
// takes room (a clef change or an accidental clicked, a key or meter set
// through its dialog) spaces its measure again: the clef stands clear of the
// notes after it, the sharp clear of the chord before it, the notes clear of
// each other after the key or meter, and the window shows what a full redraw
// shows.
#include "EngravedMeasure.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "RepaintCheck.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"

#include "app/CZunaWinView.h"
#include "app/SymbolPalette.h"
#include "dialogs/commands/DAlterazioniChiave.h"
#include "dialogs/commands/DTempoBattuta.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/Note.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "platform/ui/DialogUpDown.h"
#include "platform/ui/DocumentTemplate.h"
#include "resources/CommandIds.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRoomForSignsMeasures = 3;
constexpr int32_t kRoomForSignsSystemWidth = 9000;
constexpr int32_t kRoomForSignsTightSystemWidth = 6000;
constexpr uint8_t kRoomForSignsWhole = 1;
constexpr uint8_t kRoomForSignsQuarter = 4;
constexpr uint8_t kRoomForSignsEighth = 8;
constexpr int kRoomForSignsQuarters = 4;
constexpr int kRoomForSignsEighths = 8;
// Page units into a head, from its left edge.
constexpr int32_t kRoomForSignsIntoTheHead = 40;

class RoomForInsertedSignsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("signs.zun");
        ASSERT_TRUE(WriteScore(path, kRoomForSignsSystemWidth, false));
    }
    // Quarters in the right hand, eighths in the left, in every measure; or,
    // tight, in the middle measure only, a whole note in each hand of the
    // others.
    static bool WriteScore(const QString& file, int32_t systemWidth, bool tight) {
        return WriteBuiltScore(file, [=](ScoreBuilder& score, GraphicPort* port) {
            score.SystemWidth(systemWidth).Pages({}).AllPreferences(port);
            score.Pages({1}).PianoStaves(port).Measures(kRoomForSignsMeasures);
            int index = 0;
            for (Measure* measure : score.MeasuresOf(0)) {
                ChordSpec chord;
                chord.x = 999; // anywhere: "Espacement" lays them out
                const bool whole = tight && index++ != 1;
                chord.value = whole ? kRoomForSignsWhole : kRoomForSignsQuarter;
                for (int i = 0; i < (whole ? 1 : kRoomForSignsQuarters); ++i) {
                    chord.steps = {int16_t(4 + i % 3)};
                    score.Chord(port, measure, chord);
                }
                chord.docStaff = 1;
                chord.value = whole ? kRoomForSignsWhole : kRoomForSignsEighth;
                for (int i = 0; i < (whole ? 1 : kRoomForSignsEighths); ++i) {
                    chord.steps = {int16_t(3 + i % 4)};
                    score.Chord(port, measure, chord);
                }
            }
        });
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    // The score opened and spaced, as the user leaves it before the clicks.
    CZunaWinView* OpenSpaced() {
        CZunaWinView* view = OpenShownScore(path, QSize(1200, 800));
        if (!view) return nullptr;
        EXPECT_TRUE(SpaceMeasuresOnEveryStaff(*app, kRoomForSignsMeasures));
        view->UpdateNow();
        return view;
    }

    static std::vector<Measure*> MeasuresOf(CZunaWinView* view) {
        std::vector<Measure*> measures;
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        for (Measure* measure : Children<SystemMeasureRel>(system))
            measures.push_back(measure);
        return measures;
    }

    // The chords of the staff (0 right hand, 1 left hand) in the measure, in time order.
    static std::vector<Chords*> ChordsOf(Measure* measure, int staff) {
        std::vector<Chords*> chords;
        int at = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            if (at++ == staff)
                for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
        return chords;
    }
    static Note* NoteOf(Chords* chord) { return dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next()); }

    // A click with the palette's tool at a page point.
    void ClickTool(CZunaWinView* view, int kind, int palette, int command, int32_t h, int32_t v) {
        ASSERT_TRUE(RunCommand(palette));
        ASSERT_TRUE(PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(kind)), command));
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, v)));
    }

    // What the measure draws wrong: its own faults, and a key or time
    // signature of its header that meets its first chord or rest.
    static std::string HeaderAndMeasureFaults(CZunaWinView* view, Measure* measure) {
        std::string faults = engraved::Faults(view->GetPort(), view->GetPage(), measure);
        const std::vector<engraved::Drawn> drawn = engraved::DrawnIn(view->GetPort(), measure);
        int staff = 0;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
                if (!dynamic_cast<ClafSignature*>(symbol) && !dynamic_cast<TimeSignature*>(symbol)) continue;
                const Rect sign = engraved::BoxOf(view->GetPort(), symbol);
                for (const engraved::Drawn& each : drawn)
                    if (each.staff == staff && !each.box.EmptyRect() &&
                        (each.box.left <= sign.right || !each.box.RectSect(sign).EmptyRect()))
                        faults += "measure " + std::to_string(measure->GetNumber()) +
                                  ": the header's sign at x " + std::to_string(sign.left) + ".." +
                                  std::to_string(sign.right) + " meets " + engraved::Describe(each) + "\n";
            }
            ++staff;
        }
        return faults;
    }

    QTemporaryDir folder;
    QString path;
};

} // namespace

// The alto clef clicked at the start of the right hand's second measure, on
// its first note, the percussion clef on the stem of a chord of the left
// hand's third measure.
TEST_F(RoomForInsertedSignsTest, AClefChangeClickedOnTheNotesSpacesItsMeasure) {
    CZunaWinView* view = OpenSpaced();
    ASSERT_NE(view, nullptr);
    Page* page = view->GetPage();
    const std::vector<Measure*> measures = MeasuresOf(view);
    ASSERT_EQ(measures.size(), size_t(kRoomForSignsMeasures));
    System* system = SystemMeasureRel::GetSystem(measures[0]);
    SystemStaffIterator staves(system);
    Staff* treble = staves.Next();
    Staff* bass = staves.Next();
    ASSERT_NE(bass, nullptr);
    for (Measure* measure : measures)
        ASSERT_EQ(engraved::Faults(view->GetPort(), page, measure), "");

    const struct {
        const char* name;
        size_t measure;
        Staff* staff;
        int command;
    } clicks[] = {
        {"alto clef at the start of the right hand", 1, treble, kCmdToolAltoClef},
        {"percussion clef on a stem of the left hand", 2, bass, kCmdToolPercussionClef},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        Measure* measure = measures[click.measure];
        const int32_t middle = system->GetTop() + click.staff->GetTop() + 2 * click.staff->GetLineSpace();
        // On the head of the right hand's first quarter, between the head and
        // the flag of the left hand's third eighth.
        const Rect chord = ChordsOf(measure, click.staff == treble ? 0 : 1)
                               .at(click.staff == treble ? 0 : 2)
                               ->GetBounds(view->GetPort());
        const int32_t h =
            click.staff == treble ? chord.left + kRoomForSignsIntoTheHead : (chord.left + chord.right) / 2;
        ClickTool(view, CMainFrame::kClefs, kCmdPaletteClefs, click.command, h, middle);
        view->UpdateNow();
        int clefs = 0;
        for (const engraved::Drawn& drawn : engraved::DrawnIn(view->GetPort(), measure))
            clefs += drawn.what == "clef change";
        EXPECT_EQ(clefs, 1);
        EXPECT_EQ(engraved::Faults(view->GetPort(), page, measure), "");
    }
}

// A sharp clicked on an eighth that the spacing set tight against the one
// before it.
TEST_F(RoomForInsertedSignsTest, AnAccidentalClickedOnANoteSpacesItsMeasure) {
    CZunaWinView* view = OpenSpaced();
    ASSERT_NE(view, nullptr);
    Page* page = view->GetPage();
    Measure* measure = MeasuresOf(view).at(1);
    Note* note = NoteOf(ChordsOf(measure, 1).at(3));
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    ASSERT_TRUE(
        PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes)), kCmdToolSharp));
    ExpectEditRepaintsAll(
        view, "sharp-takes-room", [&] { ClickNoteHead(view, note); },
        [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); });
    EXPECT_EQ(engraved::Faults(view->GetPort(), page, measure), "");
}

// A key and a meter set on the middle measure through their dialogs: the
// seven sharps, or the naturals that cancel them after the range, and the
// wide "5+3 / 8" take room from the notes, which the measures make.
TEST_F(RoomForInsertedSignsTest, AKeyOrMeterChangeSetThroughItsDialogSpacesItsMeasures) {
    const struct {
        const char* name;
        const char* artifact;
        int command;
        std::function<void(ui::Dialog&)> choose;
    } changes[] = {
        {"seven sharps", "room-for-key", kCmdKeySignature,
         [](ui::Dialog& dialog) {
             auto* arrows =
                 static_cast<ui::DialogUpDown*>(dialog.Item(DAlterazioniChiave::kKeyArrows).Widget());
             for (int step = 0; step < 7; ++step)
                 arrows->UpArrow()->click();
         }},
        {"5+3 / 8", "room-for-meter", kCmdTimeSignature,
         [](ui::Dialog& dialog) {
             dialog.SetItemText(DTempoBattuta::kIrregularNumeratorField, "5+3");
             dialog.SetItemText(DTempoBattuta::kIrregularDenominatorField, "8");
         }},
    };
    ASSERT_TRUE(WriteScore(path, kRoomForSignsTightSystemWidth, true));
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        CZunaWinView* view = OpenSpaced();
        ASSERT_NE(view, nullptr);
        const std::vector<Measure*> measures = MeasuresOf(view);
        for (Measure* measure : measures)
            ASSERT_EQ(HeaderAndMeasureFaults(view, measure), "");
        ExpectEditRepaintsAll(
            view, change.artifact,
            [&] {
                EXPECT_TRUE(
                    DriveModalDialog<ui::Dialog>([&] { ASSERT_TRUE(RunCommand(change.command)); },
                                                 [&](ui::Dialog& dialog) {
                                                     dialog.SetItemInt(MeasureRangeFields::kFromField, 2);
                                                     dialog.SetItemInt(MeasureRangeFields::kToField, 2);
                                                     change.choose(dialog);
                                                     ClickItem(dialog, ui::kIdOk);
                                                 }));
            },
            [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); });
        for (Measure* measure : measures)
            EXPECT_EQ(HeaderAndMeasureFaults(view, measure), "");
        app->m_pDocTemplate->CloseAllDocuments();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An eighth clicked a second above an eighth that the spacing set tight
// against the next one: its head goes to the other side of the stem, into
// the room of that next chord, which the measure makes.
TEST_F(RoomForInsertedSignsTest, AHeadJoinedToAChordSpacesItsMeasure) {
    CZunaWinView* view = OpenSpaced();
    ASSERT_NE(view, nullptr);
    Page* page = view->GetPage();
    Measure* measure = MeasuresOf(view).at(1);
    Chords* chord = ChordsOf(measure, 1).at(3);
    Note* note = NoteOf(chord);
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
    ASSERT_TRUE(PressPaletteButton(static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes)),
                                   kCmdToolEighthNote));
    const Point head = NoteHeadPoint(view, note);
    const int32_t second = head.v - note->FindStaff()->GetLineSpace() / 2;
    ExpectEditRepaintsAll(
        view, "joined-head-takes-room",
        [&] { PressAndRelease(view->viewport(), QPointF(PageToDevice(view, head.h, second))); },
        [this] { return RunCommand(kCmdEditUndo); }, [this] { return RunCommand(kCmdEditRedo); });
    int heads = 0;
    for (GenericNote* each : Children<ChordNoteRel>(chord)) {
        (void)each;
        ++heads;
    }
    EXPECT_EQ(heads, 2);
    EXPECT_EQ(engraved::Faults(view->GetPort(), page, measure), "");
}
