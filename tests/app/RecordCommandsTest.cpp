// The record command in the started shell, on the example minuet: an input
// device that cannot be opened is told so once in French and nothing changes;
// step entry runs through the idle pass and is taken back by one Undo byte
// for byte; closing the window while recording ends the recording first.
#include "RecordingShell.h"
#include "RepaintCheck.h"

#include "app/CChildFrame.h"
#include "app/CommandContext.h"
#include "app/RecordCommands.h"
#include "app/TransportBar.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/DMixer.h"
#include "midi/MIDIUtility.h"
#include "midi/Mixer.h"
#include "midi/MixerRow.h"
#include "midi/PlayCursor.h"
#include "midi/RecordCapture.h"
#include "midi/RecordRange.h"
#include "midi/StepInput.h"
#include "midi/TaskInput.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaInput.h"
#include "midi/ZunaPlay.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/mm/SynthOutput.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreFixture.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

// Notes reach the program through the MIDI input thread: the pipe that
// ZUNA_DEBUG_MIDI_INPUT names stands for the sequencer.
class RecordCommandsTest : public RecordingShell {
protected:
    Document* OpenMinuetArmed() {
        return OpenArmedCopy(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")) ? document
                                                                                          : nullptr;
    }
    Document* OpenArmed(const QString& path) { return OpenArmedCopy(path) ? document : nullptr; }
    // The first voice of the armed staff in a measure: "key+key/value" per
    // chord, "r"value per rest.
    std::string VoiceText(int measureNumber) {
        std::string text;
        DocStaff* staff = Children<DocumentDocStaffRel>(document).Next();
        for (Measure* measure : DocumentMeasures(document)) {
            if (measure->GetNumber() != measureNumber) continue;
            MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, staff);
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                if (voice->GetNumber() == 1)
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        text += (text.empty() ? "" : " ") + SymbolText(symbol);
        }
        return text;
    }
    std::string SymbolText(VoiceSymbol* symbol) {
        if (auto* rest = dynamic_cast<Pause*>(symbol)) return "r" + std::to_string(rest->GetValueCode());
        auto* chord = dynamic_cast<Chords*>(symbol);
        if (!chord) return "?";
        std::set<int> keys;
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            keys.insert(GetNoteMidiPitch(view->GetPort(), note));
        std::string text;
        for (int key : keys)
            text += (text.empty() ? "" : "+") + std::to_string(key);
        return text + "/" + std::to_string(ChordSymbolChordRel::GetChordSymbol(chord)->GetValue());
    }
};

TEST_F(RecordCommandsTest, AnInputThatCannotBeOpenedIsToldOnceAndNothingChanges) {
    // The input named is not there.
    setenv("ZUNA_DEBUG_MIDI_INPUT", QFile::encodeName(folder.filePath("absent")).constData(), 1);
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    const std::vector<uint8_t> before = ScoreFixture::SaveBytes();
    for (int16_t mode : {0, 1}) {
        SetPrefStepRecording(mode);
        messages.clear();
        ShowTransport();
        frame->Transport()->RecordButton()->click();
        EXPECT_TRUE(gRecording);
        Idle(2);
        ASSERT_EQ(messages.size(), 1u) << mode;
        EXPECT_EQ(messages[0], ZunaInput::RefusalText(ZunaInput::Refusal::BadInputPort));
        EXPECT_FALSE(gRecording);
        EXPECT_FALSE(RecordCommands::Running());
        EXPECT_TRUE(ScoreFixture::SaveBytes() == before);
    }
}

TEST_F(RecordCommandsTest, StepEntryRunsInTheIdlePassAndOneUndoTakesItBack) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    SetPrefStepRecording(1);
    const std::vector<uint8_t> before = ScoreFixture::SaveBytes();
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    EXPECT_TRUE(messages.empty());
    Type('3'); // quarter notes
    for (uint8_t key : {67, 71, 74})
        EXPECT_TRUE(Send(0x90, key));
    for (uint8_t key : {74, 67, 71})
        EXPECT_TRUE(Send(0x80, key, 0));
    Idle(8);
    EXPECT_TRUE(RunCommand(kCmdStop));
    app->OnIdle(0);
    EXPECT_FALSE(RecordCommands::Running());
    EXPECT_FALSE(ScoreFixture::SaveBytes() == before) << "the chord was written";
    EXPECT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(ScoreFixture::SaveBytes() == before);
}

// "enr" in step entry empties the start measure, which holds music: the
// window shows it as a full redraw draws it, its staff lines whole where
// the notes were erased.
TEST_F(RecordCommandsTest, TheEmptiedStartMeasureShowsAsAFullRedrawDrawsIt) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    SetPrefStepRecording(1);
    TypeRange(2, 1, 32, 1);
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    const QImage shown = ::ShownPage(view.data());
    EXPECT_TRUE(SamePixels(shown, ::FullyRedrawnPage(view.data()), "step-entry-start"));
}

TEST_F(RecordCommandsTest, ClosingTheWindowEndsTheRecordingFirst) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    SetPrefStepRecording(1);
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    ASSERT_NE(child, nullptr);
    child->close();
    EXPECT_FALSE(RecordCommands::Running());
    EXPECT_FALSE(gRecording);
}

TEST_F(RecordCommandsTest, ARealTimeRecordingStaysOneStepWhateverTheMixerAndTheOtherWindowsDo) {
    CZunaWinView* other = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-one-page.zun"));
    ASSERT_NE(other, nullptr);
    ui::ChildFrame* otherFrame = frame->ActiveChild();
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    SetPrefStepRecording(0);
    SetPrefMetronomeOn(0);
    SetPrefCountInMeasures(0);
    SetPrefFollowPlayback(1);
    SetPrefMidiInChannel(1);
    Mixer::Open(view);
    ASSERT_TRUE(Mixer::IsVisible());
    const int volume = Mixer::Dialog()->Row(0)->_volume->value();
    const std::vector<uint8_t> before = ScoreFixture::SaveBytes();

    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    EXPECT_FALSE(Mixer::IsVisible()) << "the mixer goes out of the way";
    // A change that reaches the mixer all the same is refused, shown back.
    Mixer::Dialog()->Row(0)->_volume->setValue(volume == 64 ? 65 : 64);
    EXPECT_EQ(Mixer::Dialog()->Row(0)->_volume->value(), volume);
    // Closing the other score window, or clicking in it, changes nothing.
    otherFrame->close();
    EXPECT_TRUE(RecordCommands::Running());
    EXPECT_TRUE(otherFrame->isVisible());
    PressAndRelease(other, QPointF(200, 200));

    ASSERT_TRUE(IdleUntilCapturing());
    bool cursorSeen = false;
    for (uint8_t key : {67, 69, 71}) {
        Play({key});
        cursorSeen |= PlayCursor::Existing() != nullptr;
    }
    // The cursor comes with an idle pass once the playback has reached a beat.
    cursorSeen = cursorSeen || IdleUntil([] { return PlayCursor::Existing() != nullptr; }, kHangBound);
    EXPECT_TRUE(cursorSeen) << "the recording shows the play cursor, as playback does";
    EXPECT_TRUE(RunCommand(kCmdStop));
    app->OnIdle(0);
    EXPECT_FALSE(RecordCommands::Running());
    EXPECT_EQ(PlayCursor::Existing(), nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(ScoreFixture::SaveBytes() == before) << "the notes were written";
    EXPECT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_TRUE(ScoreFixture::SaveBytes() == before) << "one Undo takes the whole recording back";
}

TEST_F(RecordCommandsTest, TheWrongChannelIsSaidOnceEverythingHasStopped) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    SetPrefStepRecording(0);
    SetPrefMetronomeOn(0);
    SetPrefCountInMeasures(0);
    SetPrefMidiInChannel(1);
    bool stoppedWhenSaid = false;
    ui::UserMessage::SetResponder([&](const ui::UserMessage::Request& request) {
        messages.push_back(request.text.toStdString());
        stoppedWhenSaid = !RecordCommands::Running() && !ZunaPlay::Exists() && !gRecording;
        return ui::MessageResult::Ok;
    });
    PressRecord();
    ASSERT_TRUE(IdleUntilCapturing());
    Send(0x92, 60); // channel 3
    Idle(4);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(stoppedWhenSaid) << "the clock and the counter stop before the message";
    EXPECT_FALSE(RecordCommands::Running());
}

TEST_F(RecordCommandsTest, AMetronomeWithoutPortIsSaidWhenRecordingStarts) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    SetPrefStepRecording(0);
    SetPrefMetronomeOn(1);
    SetPrefMetronomePort(-10);
    PressRecord();
    EXPECT_TRUE(RecordCommands::Running());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "Choisissez un port MIDI pour le métronome dans le menu MIDI/Configuration enregistrement");
    RecordCommands::EndNow();
}

TEST_F(RecordCommandsTest, StepEntryAcrossAPageBreakTurnsTheWindow) {
    Document* document = OpenArmed(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-four-pages.zun"));
    ASSERT_NE(document, nullptr);
    const int lastOfFirstPage = LastMeasureOfPage(1);
    ASSERT_GT(lastOfFirstPage, 0);
    // The range as the user types it in the transport bar.
    RunCommand(kCmdShowTransport);
    TransportBar* bar = frame->Transport();
    ASSERT_NE(bar, nullptr);
    const std::pair<TransportBar::Box, int> range[] = {{TransportBar::kEndMeasure, lastOfFirstPage + 1},
                                                       {TransportBar::kEndBeat, 4},
                                                       {TransportBar::kStartMeasure, lastOfFirstPage},
                                                       {TransportBar::kStartBeat, 1}};
    for (const auto& [box, value] : range) {
        bar->Edit(box)->setText(QString::number(value));
        bar->Validate(box, true);
    }
    SetPrefStepRecording(1);
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    Type('1'); // whole notes
    EXPECT_EQ(view->GetPage()->GetNumber(), 1);
    for (uint8_t key : {67, 69}) {
        Play({key});
        Idle(3);
    }
    EXPECT_EQ(view->GetPage()->GetNumber(), 2) << "the window shows the page being written";
    EXPECT_TRUE(RunCommand(kCmdStop));
    app->OnIdle(0);
    EXPECT_FALSE(RecordCommands::Running());
}

TEST_F(RecordCommandsTest, StepEntryWritesWhatIsPlayedUpToTheRangeEndAndOneUndoTakesItBack) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    // Measures 2 and 3 of the minuet (3/4, numbered from 1, no upbeat), whole.
    TypeRange(2, 1, 3, 3);
    SetPrefStepRecording(1);
    const std::vector<uint8_t> before = ScoreFixture::SaveBytes();
    const std::string first = VoiceText(1);
    const std::string second = VoiceText(2);
    const std::string third = VoiceText(3);
    const std::string fourth = VoiceText(4);
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    // The value keys of the view choose what each release writes; "r" swaps
    // the note for its rest. The keys of a chord are let go in another order.
    Type('3');
    for (uint8_t key : {60, 64, 67})
        EXPECT_TRUE(Send(0x90, key));
    for (uint8_t key : {67, 60, 64})
        EXPECT_TRUE(Send(0x80, key, 0));
    Type('4');
    Type('r');
    Play({50}); // any key: an eighth rest
    Type('r');
    Play({62});
    Type('3');
    Play({65, 69}); // the measure is full
    Type('2');
    Play({72});
    Type('3');
    Play({74}); // the end of the range
    EXPECT_TRUE(messages.empty());
    Play({76}); // past it: not written, said once
    Play({77});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "La fin de la plage d'enregistrement est atteinte : les notes jouées ne sont plus écrites.");
    EXPECT_TRUE(RunCommand(kCmdStop));
    Idle();
    EXPECT_FALSE(RecordCommands::Running());
    EXPECT_EQ(VoiceText(1), first) << "before the range";
    EXPECT_EQ(VoiceText(2), "60+64+67/4 r8 62/8 65+69/4");
    EXPECT_EQ(VoiceText(3), "72/2 74/4");
    EXPECT_EQ(VoiceText(4), fourth) << "after the range";
    EXPECT_EQ(Fault(), nullptr);
    EXPECT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(VoiceText(2), second);
    EXPECT_EQ(VoiceText(3), third);
    EXPECT_TRUE(ScoreFixture::SaveBytes() == before) << "one Undo takes the whole entry back";
}

TEST_F(RecordCommandsTest, StepEntryOfARunOfHundredTwentyEighthsKeepsTheOrderPlayed) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    TypeRange(2, 1, 2, 3);
    SetPrefStepRecording(1);
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    Type('8');
    // Each 128th is written where the ones before it end: a time counted
    // too short would put one of them before the others.
    std::string played;
    for (uint8_t key : {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84, 86}) {
        Play({key});
        played += (played.empty() ? "" : " ") + std::to_string(key) + "/128";
    }
    EXPECT_TRUE(RunCommand(kCmdStop));
    Idle();
    EXPECT_EQ(VoiceText(2).substr(0, played.size()), played);
    EXPECT_EQ(Fault(), nullptr);
}

TEST_F(RecordCommandsTest, AStepThatChangesNothingAfterAnEntryOntoAddedPagesLeavesItsUndoWhole) {
    ASSERT_NE(OpenMinuetArmed(), nullptr);
    const int last = LastMeasureOfPage(view->PageCount());
    const int pages = view->PageCount();
    TypeRange(last, 1, last + 3, 3);
    SetPrefStepRecording(1);
    const std::vector<uint8_t> before = ScoreFixture::SaveBytes();
    PressRecord();
    ASSERT_TRUE(RecordCommands::Running());
    Type('1');
    for (uint8_t key : {60, 62, 64})
        Play({key});
    ASSERT_GT(view->PageCount(), pages);
    EXPECT_GT(ShownPage(), pages) << "the window shows a page the entry added";
    PressStop();
    // Delete with nothing selected: a step opens and changes nothing. The
    // entry's Undo, which takes the shown page away, still redraws the window
    // in full rather than replaying the sheet on that page.
    Press(Qt::Key_Delete);
    Idle();
    EXPECT_TRUE(view->NeedsFullRedraw());
    EXPECT_TRUE(RunCommand(kCmdEditUndo));
    Idle();
    EXPECT_EQ(view->PageCount(), pages);
    EXPECT_LE(ShownPage(), pages);
    EXPECT_TRUE(ScoreFixture::SaveBytes() == before);
    EXPECT_EQ(Fault(), nullptr);
}
