// What is heard follows the page around grace notes and clef changes, as the
// user edits in the started shell and exports: a tie to, from or across a
// grace note of the same pitch leaves every written note struck once and
// released once, also after an edit that makes the voice's events again,
// after Undo, Redo and a save; the timeline check finds a written note left
// silent or a key struck twice; a grace run keeps its timing when its voice
// changes around it after the grace preferences changed; a clef change at a
// note's very place comes after that note.
#include "ExportedStrikes.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "ShellFixture.h"

#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/TaskExport.h"
#include "dialogs/commands/DCambiaDurate.h"
#include "dialogs/options/DAcciaccature.h"
#include "midi/TimelineCheck.h"
#include "model/marks/MarkValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/MarkUp.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOff.h"
#include "model/notes/NoteOn.h"
#include "model/notes/SoundEvent.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/ClefInsertion.h"
#include "tools/insert/PaletteToolState.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int16_t kA3StepInGraceSound = -3;
constexpr int16_t kE4StepInGraceSound = 1;
constexpr int16_t kF4StepInGraceSound = 2;
constexpr int16_t kG4StepInGraceSound = 3;
constexpr int16_t kA4StepInGraceSound = 4;
constexpr int kE4KeyInGraceSound = 64;
constexpr int kG4KeyInGraceSound = 67;
constexpr int kBassE4KeyInGraceSound = 43; // the treble's E4 line read under a bass clef
constexpr uint8_t kBassClefInGraceSound = 2;
constexpr size_t kEighthButtonInGraceSound = 4;

// A note of the violin's voice at x (thousandths of the measure), a quarter
// unless told, an eighth grace note when asked.
ChordSymbol* NoteInGraceSound(ScoreBuilder& score, GraphicPort* port, Measure* measure, int32_t x,
                              int16_t step, uint8_t value = 4, bool grace = false) {
    ChordSpec spec;
    spec.x = x, spec.steps = {step}, spec.value = grace ? 8 : value, spec.grace = grace;
    return score.Chord(port, measure, spec);
}

class GraceNoteSoundTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        TaskExport::SetPathChooser([this](const QString&) { return folder.filePath("heard.mid"); });
    }
    void TearDown() override {
        TaskExport::SetPathChooser(nullptr);
        if (view) view->GetPort()->DeleteSelection();
        ShellFixture::TearDown();
    }

    // A violin score of two measures under a treble clef, its first measure
    // made by the change.
    QString Write(const char* name,
                  const std::function<void(ScoreBuilder&, GraphicPort*, Measure*)>& change) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [&](ScoreBuilder& score, GraphicPort* port) {
            Measure* first = score.MeasuresOf(0).at(0);
            score.Clef(port, first, 0, ClafKinds::kTreble);
            change(score, port, first);
        }));
        return path;
    }
    void Open(const QString& path) {
        view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
        document = static_cast<CZunaWinDoc*>(view->ScrollView::GetDocument());
    }

    // The notes of the page in score order, grace notes included.
    std::vector<Note*> Notes() {
        std::vector<Note*> notes;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol))
                                for (GenericNote* note : Children<ChordNoteRel>(chord))
                                    notes.push_back(static_cast<Note*>(note));
        return notes;
    }
    // The tie ends of each note.
    std::vector<size_t> TieEnds() {
        std::vector<size_t> ends;
        for (Note* note : Notes()) {
            size_t count = 0;
            for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
                count += dynamic_cast<MarkValue*>(attribute) != nullptr;
            ends.push_back(count);
        }
        return ends;
    }

    // The strikes ("on 240") and releases ("off 336") of the key in the file
    // that "Exporter MIDI" writes, in the file's order, as midicsv reads it.
    std::vector<std::string> Heard(int key) {
        const QString path = folder.filePath("heard.mid");
        QFile::remove(path);
        EXPECT_TRUE(RunCommand(kCmdExportMidi));
        return StrikesOfKeyInFile(path, key);
    }
    std::vector<std::string> Faults() { return TimelineCheck::Faults(view->WindowZuna::GetDocument()); }

    // Marks a band across the page around the staff step: it holds the heads
    // on that step and none a step or more away.
    void MarkStep(int16_t step) {
        MarkWholePage(*view);
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        Staff* staff = Notes().front()->GetStaff();
        const int32_t half = staff->GetLineSpace() / 2;
        const int32_t y = staff->GetBottom() + system->GetTop() - (step - 1) * half;
        // The band takes the place of the whole page's selection.
        view->GetPort()->DeleteSelection();
        WRegion* area = view->GetPort()->NewRegion();
        Point topLeft{-30000, y - half * 9 / 10}, bottomRight{30000, y + half * 4 / 10};
        view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
        view->GetPort()->SetSelection(area);
    }
    // "Changer les durées" on the marked notes: each an eighth.
    void ChangeMarkedToEighths() {
        EXPECT_TRUE(DriveModalDialog<DCambiaDurate>(
            [&] { ASSERT_TRUE(RunCommand(kCmdChangeDurations)); },
            [](DCambiaDurate& dialog) {
                ClickItem(dialog, DCambiaDurate::kValueButtons[kEighthButtonInGraceSound]);
                ClickItem(dialog, ui::kIdOk);
            }));
    }

    QTemporaryDir folder;
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
};

// Takes one event off its note and its mark, as an older program left it.
void DropEventInGraceSound(SoundEvent* event) {
    MarkUp* mark = MarkUpSoundEventRel::GetMarkUp(event);
    MarkUpSoundEventRel::Unlink(mark, event);
    MeasureTimeElementRel::Release(nullptr, mark);
    GenericNoteSoundEventRel::Unlink(GenericNoteSoundEventRel::GetGenericNote(event), event);
    delete event;
}

template <typename Event> Event* EventOfInGraceSound(Note* note) {
    for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
        if (auto* found = dynamic_cast<Event*>(event)) return found;
    return nullptr;
}

// E4 quarter, grace E4, E4 quarter, A3 and G4 quarters: the ties command
// ties the first quarter to the grace note and the grace note to the second.
class GraceNoteSoundTiesTest : public GraceNoteSoundTest {
protected:
    void OpenTied() {
        Open(Write("tied.zun", [](ScoreBuilder& score, GraphicPort* port, Measure* first) {
            NoteInGraceSound(score, port, first, 150, kE4StepInGraceSound);
            NoteInGraceSound(score, port, first, 300, kE4StepInGraceSound, 8, true);
            NoteInGraceSound(score, port, first, 450, kE4StepInGraceSound);
            NoteInGraceSound(score, port, first, 650, kA3StepInGraceSound);
            NoteInGraceSound(score, port, first, 850, kG4StepInGraceSound);
        }));
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(kCmdTies));
        ASSERT_EQ(TieEnds(), (std::vector<size_t>{1, 2, 1, 0, 0}));
    }
};

} // namespace

// The grace note sounds on the second beat for 80 % of its eighth, taken
// from the start of the quarter after it: each of the three E4 is struck and
// released once.
TEST_F(GraceNoteSoundTiesTest, ATieToOrFromAGraceNoteLeavesEveryWrittenNoteHeard) {
    OpenTied();
    const std::vector<std::string> quarters = {"on 0", "off 240", "on 240", "off 336", "on 336", "off 480"};
    EXPECT_EQ(Heard(kE4KeyInGraceSound), quarters);
    EXPECT_EQ(Faults(), std::vector<std::string>{});

    // The A3 becomes an eighth: the voice's events are made again, the ties
    // stay, and the E4 sound as before.
    const std::vector<uint8_t> before = SavedBytes();
    MarkStep(kA3StepInGraceSound);
    ChangeMarkedToEighths();
    ASSERT_EQ(ChordNoteRel::GetChord(Notes().at(3))->GetChordSymbol()->GetValue(), 8);
    ASSERT_EQ(TieEnds(), (std::vector<size_t>{1, 2, 1, 0, 0}));
    EXPECT_EQ(Heard(kE4KeyInGraceSound), quarters);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    const std::vector<uint8_t> after = SavedBytes();

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), after);
    EXPECT_EQ(Heard(kE4KeyInGraceSound), quarters);

    const QString saved = folder.filePath("saved.zun");
    // Saved as a copy, so that opening it reads the file into a window of its own.
    ASSERT_TRUE(document->DoSave(saved, false));
    Open(saved);
    EXPECT_EQ(Heard(kE4KeyInGraceSound), quarters);
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// The timelines an older program left for these ties: the quarter after the
// grace note without its note-on, the quarter before it without its note-off
// (its key struck again by the grace note).
TEST_F(GraceNoteSoundTiesTest, TheTimelineCheckFindsAWrittenNoteUnheardOrAKeyStruckTwice) {
    OpenTied();
    const struct {
        const char* name;
        size_t note;
        bool noteOn;
        std::string fault;
    } cases[] = {
        {"the quarter after the grace note, silent", 2, true, "voice 1 symbol 3: 0 note-ons, expected 1"},
        {"the quarter before the grace note, held", 0, false, "voice 1: key 64 struck again at (2, 0)"},
    };
    for (const auto& c : cases) {
        Note* note = Notes().at(c.note);
        SoundEvent* event = c.noteOn ? static_cast<SoundEvent*>(EventOfInGraceSound<NoteOn>(note))
                                     : static_cast<SoundEvent*>(EventOfInGraceSound<NoteOff>(note));
        ASSERT_NE(event, nullptr) << c.name;
        MemoryManager::Instance()->BeginEdit();
        DropEventInGraceSound(event);
        MemoryManager::Instance()->EndEdit();
        const std::vector<std::string> faults = Faults();
        bool found = false;
        for (const std::string& fault : faults)
            found = found || fault.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": " << ::testing::PrintToString(faults);
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << c.name;
    }
}

// Two E4 quarters tied, with the note palette's eighth grace notes clicked
// in between them.
class GraceNoteAcrossTieTest : public GraceNoteSoundTest {
protected:
    void OpenTiedQuarters(const char* name) {
        Open(Write(name, [](ScoreBuilder& score, GraphicPort* port, Measure* first) {
            NoteInGraceSound(score, port, first, 150, kE4StepInGraceSound);
            NoteInGraceSound(score, port, first, 600, kE4StepInGraceSound);
        }));
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(kCmdTies));
        view->GetPort()->DeleteSelection();
        ASSERT_EQ(TieEnds(), (std::vector<size_t>{1, 1}));
    }
    // A click with the eighth grace note on the step, across halfway between
    // the quarters, or on the stem of the grace chord there when there is one.
    void ClickGraceNote(int16_t step) {
        const Point before = NoteHeadPoint(view, Notes().at(0));
        const Point after = NoteHeadPoint(view, Notes().back());
        const int32_t across =
            Notes().size() > 2 ? NoteHeadPoint(view, Notes().at(1)).h : (before.h + after.h) / 2;
        const int32_t halfSpace = Notes().at(0)->GetStaff()->GetLineSpace() / 2;
        const bool graceWasOn = GraceMode() != 0;
        if (!graceWasOn) ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
        SetPaletteToolKind(kToolNotes);
        ASSERT_TRUE(RunCommand(kCmdToolEighthNote));
        ASSERT_TRUE(RunCommand(kCmdCursorInsert));
        PressAndRelease(
            view->viewport(),
            QPointF(PageToDevice(view, across, before.v - (step - kE4StepInGraceSound) * halfSpace)));
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
        if (!graceWasOn) ASSERT_TRUE(RunCommand(kCmdToolGraceNoteSwitch));
    }
};

// A grace E4 strikes the key the tie holds: the tie's sound parts there, so
// that each E4 is struck and released once (the grace note takes 80 % of its
// eighth from the second quarter). A grace G4 leaves the E4 held through it.
TEST_F(GraceNoteAcrossTieTest, AGraceNoteOnTheTiedPitchPartsTheTiesSound) {
    const struct {
        const char* name;
        int16_t graceStep;
        std::vector<std::string> heard;
    } cases[] = {
        {"a grace E4", kE4StepInGraceSound, {"on 0", "off 240", "on 240", "off 336", "on 336", "off 480"}},
        {"a grace G4", kG4StepInGraceSound, {"on 0", "off 480"}},
    };
    for (const auto& c : cases) {
        OpenTiedQuarters((std::string(c.name) + ".zun").c_str());
        ClickGraceNote(c.graceStep);
        ASSERT_EQ(Notes().size(), 3u) << c.name;
        ASSERT_TRUE(Notes().at(1)->IsGrace()) << c.name;
        EXPECT_EQ(Heard(kE4KeyInGraceSound), c.heard) << c.name;
        EXPECT_EQ(Faults(), std::vector<std::string>{}) << c.name;
    }
}

// A grace chord of E4 and A4 between the tied quarters; the eraser takes its
// E4 off: the tie holds the E4 through the A4 again.
TEST_F(GraceNoteAcrossTieTest, ErasingTheGraceNoteOnTheTiedPitchJoinsTheTiesSoundAgain) {
    OpenTiedQuarters("erased.zun");
    ClickGraceNote(kE4StepInGraceSound);
    ClickGraceNote(kA4StepInGraceSound);
    ASSERT_EQ(Notes().size(), 4u);
    Note* graceE4 = Notes().at(1)->GetStep() == kE4StepInGraceSound ? Notes().at(1) : Notes().at(2);
    ASSERT_TRUE(graceE4->IsGrace());
    ASSERT_EQ(graceE4->GetStep(), kE4StepInGraceSound);

    ASSERT_TRUE(RunCommand(kCmdCursorEraser));
    ClickNoteHead(view, graceE4);
    ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    ASSERT_EQ(Notes().size(), 3u);
    EXPECT_EQ(Heard(kE4KeyInGraceSound), (std::vector<std::string>{"on 0", "off 480"}));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// A grace G4 between the tied quarters, dragged down with the arrow onto E4:
// the tie's sound parts around it, as around one clicked there.
TEST_F(GraceNoteAcrossTieTest, AGraceNoteDraggedOntoTheTiedPitchPartsTheTiesSound) {
    OpenTiedQuarters("dragged.zun");
    ClickGraceNote(kG4StepInGraceSound);
    ASSERT_EQ(Notes().size(), 3u);
    Note* grace = Notes().at(1);
    ASSERT_TRUE(grace->IsGrace());
    const Point head = NoteHeadPoint(view, grace);
    const int32_t halfSpace = grace->GetStaff()->GetLineSpace() / 2;
    const QPoint from = PageToDevice(view, head.h, head.v);
    const QPoint to =
        PageToDevice(view, head.h, head.v + (kG4StepInGraceSound - kE4StepInGraceSound) * halfSpace);
    ASSERT_TRUE(DragBy(view->viewport(), from, to - from, "the grace note's head"));
    ASSERT_EQ(grace->GetStep(), kE4StepInGraceSound);
    EXPECT_EQ(Heard(kE4KeyInGraceSound),
              (std::vector<std::string>{"on 0", "off 240", "on 240", "off 336", "on 336", "off 480"}));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// Measure 1: E4, F4 quarters and a G4 half; measure 2 opens with a grace G4
// before an A4 quarter, an F4 quarter and an E4 half. With a new document's
// preferences the grace note takes 80 % of its eighth from the A4.
TEST_F(GraceNoteSoundTest, AGraceRunKeepsItsTimingWhenItsVoiceChangesAroundIt) {
    Open(Write("grace.zun", [](ScoreBuilder& score, GraphicPort* port, Measure* first) {
        Measure* second = score.MeasuresOf(0).at(1);
        NoteInGraceSound(score, port, first, 150, kE4StepInGraceSound);
        NoteInGraceSound(score, port, first, 400, kF4StepInGraceSound);
        NoteInGraceSound(score, port, first, 700, kG4StepInGraceSound, 2);
        NoteInGraceSound(score, port, second, 100, kG4StepInGraceSound, 8, true);
        NoteInGraceSound(score, port, second, 300, kA4StepInGraceSound);
        NoteInGraceSound(score, port, second, 500, kF4StepInGraceSound);
        NoteInGraceSound(score, port, second, 750, kE4StepInGraceSound, 2);
    }));
    EXPECT_EQ(Heard(kG4KeyInGraceSound),
              (std::vector<std::string>{"on 480", "off 960", "on 960", "off 1056"}));

    // Grace notes borrow from the note before from now on: the run at the
    // start of measure 2 has none, but it was timed before and keeps its timing.
    EXPECT_TRUE(DriveModalDialog<DAcciaccature>([&] { ASSERT_TRUE(RunCommand(kCmdGraceNotes)); },
                                                [](DAcciaccature& dialog) {
                                                    ClickItem(dialog, DAcciaccature::kPrevious);
                                                    ClickItem(dialog, ui::kIdOk);
                                                }));
    EXPECT_EQ(Heard(kG4KeyInGraceSound),
              (std::vector<std::string>{"on 480", "off 960", "on 960", "off 1056"}));

    // Every other note becomes an eighth: the grace note still takes its time
    // from the A4 after it, half of that eighth now.
    MarkWholePage(*view);
    ChangeMarkedToEighths();
    EXPECT_EQ(Heard(kG4KeyInGraceSound),
              (std::vector<std::string>{"on 240", "off 360", "on 960", "off 1020"}));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(Heard(kG4KeyInGraceSound),
              (std::vector<std::string>{"on 480", "off 960", "on 960", "off 1056"}));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

// A bass clef change placed exactly at the stem of an E4 quarter: that note
// still reads the treble clef, the E4 after the change reads the bass clef.
TEST_F(GraceNoteSoundTest, AClefChangeAtAStemsPlaceComesAfterThatNote) {
    Open(Write("clef.zun", [](ScoreBuilder& score, GraphicPort* port, Measure* first) {
        ChordSymbol* at = NoteInGraceSound(score, port, first, 300, kE4StepInGraceSound);
        NoteInGraceSound(score, port, first, 700, kE4StepInGraceSound);
        const int32_t x = at->FirstStem()->GetPlacement().x;
        MeasureStaffMeasStaffSymRel::NewMovingClaf(
            score.MeasureStaffAt(first, 0),
            AcquireFontSymbol(port, score.GetDocument(), ClafKinds::GlyphName(kBassClefInGraceSound)),
            kBassClefInGraceSound, 0, ClefInsertion::kClefChangeSize, x, ClafKinds::Y(kBassClefInGraceSound));
    }));
    EXPECT_EQ(Heard(kE4KeyInGraceSound), (std::vector<std::string>{"on 0", "off 240"}));
    EXPECT_EQ(Heard(kBassE4KeyInGraceSound), (std::vector<std::string>{"on 240", "off 480"}));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}
