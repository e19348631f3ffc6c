// Recording from a MIDI keyboard: a played phrase with humanised timing lands
// in the record range as notes, rests, ties and tuplets; step-time chords and
// rests; the MIDI input thread and the port's queue; a whole recording taken
// back by one Undo byte for byte, and a failed one changing nothing.
#include "SmfBytes.h"

#include "display/WindowZuna.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/BeatRebeaming.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/EventList.h"
#include "midi/ImportMidi.h"
#include "midi/MIDIUtility.h"
#include "midi/MidiFileReader.h"
#include "midi/RecordCapture.h"
#include "midi/RecordRange.h"
#include "midi/StepInput.h"
#include "midi/TaskInput.h"
#include "midi/TimelineCheck.h"
#include "midi/TimelineHooks.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaInput.h"
#include "midi/ZunaPlay.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Dot.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/mm/SynthOutput.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/HangBound.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

namespace {

// A key pressed at `on` and released at `off`, clock units from the record start.
struct Played {
    // MIDI key number; 60 is middle C, and 72 is the C that the fixture's score holds in its outer
    // measures.
    uint8_t key;
    // May be negative for a key struck before the start point; RecordPhrase then sends it before
    // it opens the capture.
    int32_t on;
    // Takes kHeldToTheEnd in place of a time when no release is to be sent.
    int32_t off;
    // A phrase that tests velocities names others, such as 100 or 70, so that a note written with
    // this default would be noticed.
    uint8_t velocity = 90;
};

// The origin is not 0, so clock time and offset cannot be mistaken for each other: a key at offset
// 5 arrives at 5005 and must still land on the first beat.
constexpr int32_t kCaptureStart = 5000; // the clock time of the record start point
// It shares the number line with real offsets, so a release exactly one unit before the start
// point cannot be written; other negative releases, such as -150, can.
constexpr int32_t kHeldToTheEnd = -1;   // a key that is not let go

// Packs a short MIDI message with the status in the lowest byte, then the two data bytes. Status
// 0x90, key 60 and velocity 80 give 0x503C90. The low four bits of the status carry the channel,
// counted from 0.
uint32_t MessageInRecordingTest(uint8_t status, uint8_t key, uint8_t velocity) {
    return uint32_t(status) | (uint32_t(key) << 8) | (uint32_t(velocity) << 16);
}

// Gives each test a freshly imported six-measure score, a recording staff and a port that sounds
// into a file, and holds the helpers that play a phrase and read the score back as text. The tests
// compare that text, the saved bytes before and after Undo, and the faults found by the checkers.
class RecordingTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        TimelineHooks::Install();
        SetProgramSettingsDefaults();
        // Channel 1 here is channel 0 in the status byte, the default of RecordPhrase. A phrase
        // sent with channel 2 is therefore on another channel.
        SetPrefMidiInChannel(1);
        // At 240 clock units a quarter the grid is 60 units wide: a key struck at 350 belongs to
        // 360, one let go at 230 to 240.
        SetPrefRecordQuantize(5); // sixteenths
        SetPrefRecordTuplets(0);
        window = std::make_unique<WindowZuna>(&Pool());
        // The port needs a device context to measure and draw with. It belongs to the surface
        // member, so TearDown takes it out of the port again before the window goes.
        window->GetPort()->SetHDC(&surface.dc);
        // Six measures of 4/4 at a quarter a second: a whole C in the first and
        // the last, whole rests between.
        smf::Bytes conductor = smf::Meter(0, 4, 2);
        // One million microseconds a quarter is 60 quarters a minute. The track times are in
        // ticks, 480 a quarter and 1920 a measure, unlike the clock units of the phrases, 240 a
        // quarter.
        smf::Append(conductor, smf::Tempo(0, 1000000));
        if (laterTempo > 0) smf::Append(conductor, smf::Tempo(laterTempoAt, laterTempo));
        smf::Bytes notes = smf::Note(0, 72, 1920);
        // The time is counted from the end of the note before: four empty measures after the first
        // one put this note at tick 9600, the start of measure six.
        smf::Append(notes, smf::Note(4 * 1920, 72, 1920));
        MidiFileData data;
        // ASSERT leaves SetUp at once, since nothing after it can work without a score.
        ASSERT_EQ(MidiFileReader::Read(smf::File(conductor, {notes}), data), MidiFileReader::Error::None);
        ImportMidi importer(window.get(), ImportSettings{});
        std::string message;
        ASSERT_TRUE(importer.Run(data, message)) << message;
        MemoryManager::ResumeRecording();
        document = importer.GetDocument();
        staff = Children<DocumentDocStaffRel>(document).Next();
        // The staff must be switched on for recording before a recorder starts. As a change to the
        // document it goes through InStep, like the other model changes in these tests.
        InStep([&] { staff->SetRecordOn(1); });
        const QString wav = folder.path() + "/rec.wav";
        synth = SynthOutput::ToFile(wav.toStdString(), 24000, 100);
        // A TaskInput gets its port from this maker, so the tests need no MIDI device. The lambda
        // holds the fixture's this pointer and reads synth at the time of the call, hence it has
        // to be withdrawn in TearDown.
        TaskInput::SetPortMaker([this] { return new WinMidiPort(*synth); });
        // The openers report success without starting anything and never use the callback they are
        // given. The tests call WinMidiPort::MidiInputCallback themselves, which makes the order
        // and the time of each message exact.
        ZunaInput::SetInputOpener([](int, std::function<void(uint32_t, int32_t)>) { return true; });
        StepInput::SetInputOpener([](int, std::function<void(uint32_t, int32_t)>) { return true; });
    }
    // The order matters: the recorder goes before the port it was prepared with, and the port
    // before the synth it was built on. The hooks, the capture and the range are static state that
    // would otherwise reach into the next test, the port maker with a dangling fixture pointer.
    void TearDown() override {
        ZunaInput::Destroy();
        WinMidiPort::Destroy();
        TaskInput::SetPortMaker({});
        ZunaInput::SetInputOpener({});
        StepInput::SetInputOpener({});
        StepInput::SetItemSource({});
        RecordCapture::Disarm();
        RecordRange::Reset();
        window->GetPort()->SetHDC(nullptr);
        window.reset();
        synth.reset();
        ScoreFixture::TearDown();
    }

    // Plays the phrase into a real-time recording of the range and writes it,
    // as the task does; stopAt 0: the musician stops before the end point.
    bool RecordPhrase(const std::vector<Played>& phrase, int32_t stopAt, uint8_t channel = 0) {
        auto* port = new WinMidiPort(*synth);
        WinMidiPort::Install(port);
        ZunaInput* recorder = ZunaInput::Instance();
        recorder->Prepare(document, port);
        EXPECT_EQ(recorder->Start(nullptr), ZunaInput::Refusal::None);
        // Arming comes after Start, as the range is read from the started recorder, and before the
        // first message, so that keys struck ahead of the start point are already listened to.
        RecordCapture::Arm(recorder->Range());
        std::vector<std::pair<int32_t, uint32_t>> messages;
        for (const Played& p : phrase) {
            messages.push_back({p.on, MessageInRecordingTest(uint8_t(0x90 | channel), p.key, p.velocity)});
            if (p.off != kHeldToTheEnd)
                messages.push_back({p.off, MessageInRecordingTest(uint8_t(0x80 | channel), p.key, 64)});
        }
        // The sort has to be stable. In the triplet phrase key 72 is let go and 74 struck, both at
        // 79; the release was pushed first and stays first, so the two do not overlap.
        std::stable_sort(messages.begin(), messages.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Arrival is simulated by the time stamp alone; nothing waits, so a phrase of eight
        // seconds is played at once.
        for (const auto& [time, message] : messages) {
            // The player opens the capture at the start point; messages
            // before it came early.
            if (time >= 0 && !RecordCapture::Capturing() && !RecordCapture::Stopped())
                RecordCapture::OpenAt(kCaptureStart);
            // The entry the sequencer's thread uses, with the clock time of arrival.
            WinMidiPort::MidiInputCallback(message, RecordCapture::Listening(), false, kCaptureStart + time);
            // Polling after each message keeps the port's queue short, so a phrase cannot overflow
            // it.
            recorder->Poll();
        }
        // Covers a phrase without any message from the start point on. The capture must have been
        // opened before it can be closed.
        if (!RecordCapture::Capturing() && !RecordCapture::Stopped()) RecordCapture::OpenAt(kCaptureStart);
        // stopAt is the length of the range in clock units when the end point is reached: two
        // measures of 4/4 are 2 * 4 * 240 = 1920.
        if (stopAt > 0) RecordCapture::CloseAt(kCaptureStart + stopAt);
        // A last poll lets the recorder see what the close left behind, before Close ends the
        // input and WriteRecording turns the events into notes.
        recorder->Poll();
        recorder->Close();
        bool changed = false;
        InStep([&] { changed = recorder->WriteRecording(window->GetPort(), window->GetSheet()); });
        // The recorder goes first, because it was given a pointer to the port. With both gone the
        // next call can install a new pair, which the tests that loop over cases rely on.
        ZunaInput::Destroy();
        RecordCapture::Disarm();
        WinMidiPort::Destroy();
        return changed;
    }

    // The entry voice of each measure, "key[+key]/value[.][tN][~]" per chord
    // and "r"value per rest, measures separated by " |".
    std::string VoiceText() {
        std::string text;
        for (Measure* measure : DocumentMeasures(document)) {
            text += " |";
            MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, staff);
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                if (voice->GetNumber() == 1)
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        text += " " + SymbolText(symbol);
        }
        return text;
    }
    // Builds the text of one symbol: the value with its keys or "r", then dots and tuplet number
    // in the order of the attributes, and last the tie mark.
    std::string SymbolText(VoiceSymbol* symbol) {
        std::string text;
        bool tie = false;
        if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            text = "r" + std::to_string(rest->GetValueCode());
        } else if (auto* chord = dynamic_cast<Chords*>(symbol)) {
            // A set sorts the keys upwards, so a chord reads the same in whatever order its notes
            // are stored or were struck. Two notes of the same sounding pitch show as one key.
            std::set<int> keys;
            for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                auto* plain = dynamic_cast<Note*>(note);
                const int code = plain ? plain->GetAccidentalCode() : 0;
                // The accidental is added to the pitch of the note's place here: code 1 raises it
                // by a semitone, code 2 lowers it by one, and others leave it alone.
                keys.insert(GetNoteMidiPitch(window->GetPort(), note) + (code == 1 ? 1 : code == 2 ? -1 : 0));
                for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
                    if (auto* mark = dynamic_cast<MarkValue*>(attribute))
                        if (TieValue* tieValue = TieValueMarkValueRel::GetTieValue(mark))
                            tie |= Children<TieValueMarkValueRel>(tieValue).Next() == mark;
            }
            for (int key : keys)
                text += (text.empty() ? "" : "+") + std::to_string(key);
            text += "/" + std::to_string(ChordSymbolChordRel::GetChordSymbol(chord)->GetValue());
        }
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol)) {
            if (auto* dot = dynamic_cast<Dot*>(attribute))
                text += std::string(std::size_t(dot->GetCount()), '.');
            if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                text += "t" + std::to_string(MarkIrregIrregRel::GetIrregular(mark)->GetNumerator());
        }
        return text + (tie ? "~" : "");
    }
    // The velocity of the first played note of the key in the measure.
    int VelocityOf(int measureNumber, int key) {
        for (Measure* measure : DocumentMeasures(document)) {
            if (measure->GetNumber() != measureNumber) continue;
            MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, staff);
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            if (GetNoteMidiPitch(window->GetPort(), note) == key)
                                if (NoteOn* on = FindNoteOn(note)) return on->GetVelocity();
        }
        return -1;
    }

    // A second tempo (microseconds a quarter) at a tick of the file, when set before SetUp.
    uint32_t laterTempo = 0;
    // Counted in ticks from the tempo event at 0; has no effect while laterTempo is 0.
    uint32_t laterTempoAt = 0;
    QTemporaryDir folder;
    Surface surface{64, 64};
    std::unique_ptr<WindowZuna> window;
    std::unique_ptr<SynthOutput> synth;
    // Points into the document store, as staff does. The fixture does not delete either of them.
    Document* document = nullptr;
    DocStaff* staff = nullptr;
};

// The score as SetUp leaves it, in the form of VoiceText. It is what one Undo has to bring back
// and what a refused recording must leave.
const char* const kUntouched = " | 72/1 | r1 | r1 | r1 | r1 | 72/1";

} // namespace

// Runs PutNoteOffsFirst over small lists and checks two things apart from each other: the new
// order of the events, and that the slots keep their times. In the first case the release of 60
// moves from 245 to the slot at 230 and the strike of 62 takes the one at 245.
TEST(RecordingEventList, NoteOffsComeBeforeANoteOnTheyOverlapSlightly) {
    struct Case {
        const char* name;
        double factor;
        std::vector<MidiEvent> in;
    };
    auto on = [](uint8_t key, int32_t t) { return MidiEvent{0, t, 0x90, key, 80}; };
    auto off = [](uint8_t key, int32_t t) { return MidiEvent{0, t, 0x80, key, 0}; };
    // The overlap is 15 units in the first case and 45 in the second, which lies beyond the
    // tolerance at factor 1.0. The last case has the small overlap again, but on one key:
    // exchanging there would let the release end the wrong strike.
    const std::vector<Case> cases = {
        {"legato within the tolerance", 1.0, {on(60, 0), on(62, 230), off(60, 245), off(62, 480)}},
        {"beyond the tolerance", 1.0, {on(60, 0), on(62, 200), off(60, 245), off(62, 480)}},
        {"tolerance 0 changes nothing", 0.0, {on(60, 0), on(62, 230), off(60, 245), off(62, 480)}},
        {"same key never exchanged", 1.0, {on(60, 0), on(60, 230), off(60, 245)}},
    };
    // status * 1000 + key of each event after the pass
    const std::vector<std::vector<int>> expected = {
        {144060, 128060, 144062, 128062}, // the release of 60 moved before the strike of 62
        {144060, 144062, 128060, 128062},
        {144060, 144062, 128060, 128062},
        {144060, 144060, 128060},
    };
    // The cases and the expected lists are matched by index, so a new case needs its row at the
    // same place in both.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EventList list;
        for (const MidiEvent& e : cases[i].in)
            list.Append(e.status, e.data1, e.data2, 0, e.time);
        // Copied before the pass, since PutNoteOffsFirst works on the list in place.
        const std::vector<int32_t> times = [&] {
            std::vector<int32_t> t;
            for (const MidiEvent& e : list.Events())
                t.push_back(e.time);
            return t;
        }();
        list.PutNoteOffsFirst(cases[i].factor);
        std::vector<int> got;
        for (std::size_t k = 0; k < list.Events().size(); ++k) {
            // The strike status 0x90 is 144 and the release status 0x80 is 128, so a struck 60
            // becomes 144060 and a released one 128060.
            got.push_back(list.Events()[k].status * 1000 + list.Events()[k].data1);
            EXPECT_EQ(list.Events()[k].time, times[k]) << cases[i].name << ": times stay in place";
        }
        EXPECT_EQ(got, expected[i]) << cases[i].name;
    }
    // A strike put in front at time 0 must come before the release that was appended at 10, and
    // both must be counted.
    EventList list;
    list.Append(0x80, 60, 0, 0, 10);
    list.Prepend(0x90, 60, 60, 0, 0);
    ASSERT_EQ(list.Events().size(), 2u);
    EXPECT_TRUE(list.Events().front().IsNoteOn());
    EXPECT_EQ(list.Count(), 2);
}

// Each phrase is a little early or late, and the text shows the values it has to be tidied into.
// In the first case the F lasts from 722 to 1198, taken as 720 to 1200; the bar line stands at
// 960, so it is split into two tied quarters.
TEST_F(RecordingTest, HumanisedPhrasesLandAsNotesRestsTiesAndTuplets) {
    struct Case {
        const char* name;
        RecordRange::Values range;
        bool tuplets;
        std::vector<Played> phrase;
        int32_t stopAt;
        const char* expected;
    };
    // In the triplet phrase an eighth is a third of 240, or 80 units: the strikes at 2, 79 and 161
    // stand for 0, 80 and 160. The range from beat 2 of measure 2 to beat 2 of measure 3 holds
    // five quarters, hence its stop at 1200.
    const std::vector<Case> cases = {
        {"quarter, legato eighths, a rest, a note over the bar line, a chord",
         {2, 1, 3, 4},
         false,
         {{72, 5, 230, 100},
          {74, 244, 362},
          {76, 350, 478}, // struck before the D was let go: legato, not a chord
          {77, 722, 1198},
          {67, 1201, 1676},
          {71, 1203, 1679}},
         1920,
         " | 72/1 | 72/4 74/8 76/8 r4 77/4~ | 77/4 67+71/2 r4 | r1 | r1 | 72/1"},
        {"triplet eighths, then a quarter and a half",
         {2, 1, 2, 4},
         true,
         {{72, 2, 79}, {74, 79, 161}, {76, 161, 238}, {77, 243, 470}, {79, 478, 955}},
         960,
         " | 72/1 | 72/8t3 74/8t3 76/8t3 77/4 79/2 | r1 | r1 | r1 | 72/1"},
        {"from beat 2, a key held through the end point",
         {2, 2, 3, 2},
         false,
         {{72, 8, 236}, {74, 243, -1}},
         1200,
         " | 72/1 | r4 72/4 74/2~ | 74/2 r2 | r1 | r1 | 72/1"},
        {"the musician stops early with a key held",
         {3, 1, 5, 4},
         false,
         {{72, 3, 470}, {74, 482, -1}},
         0,
         " | 72/1 | r1 | 72/2 74/4 r4 | r1 | r1 | 72/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken for each case before anything is recorded; the Undo at the end of the loop
        // restores this state, so the cases do not build on one another.
        const std::vector<uint8_t> before = SaveBytes();
        RecordRange::Set(c.range);
        SetPrefRecordTuplets(c.tuplets ? 1 : 0);
        SetPrefTupletSizes(1);
        SetPrefTupletMinDivision(4);
        EXPECT_TRUE(RecordPhrase(c.phrase, c.stopAt));
        EXPECT_EQ(VoiceText(), c.expected);
        EXPECT_EQ(Fault(), "");
        EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
        // Only the first phrase strikes its first key at 100 instead of the default 90, so the
        // velocity is checked there alone.
        if (c.phrase.front().velocity == 100) {
            EXPECT_EQ(VelocityOf(c.range.startMeasure, 72), 100);
        }
        // A single call has to suffice, because RecordPhrase writes the whole recording within one
        // InStep.
        Manager().Undo();
        EXPECT_EQ(VoiceText(), kUntouched);
        EXPECT_TRUE(SaveBytes() == before) << "undone byte for byte";
    }
}

// Measure 3 of the score (from its start) is at 120 quarters a minute: the
// recorder follows the player, whose quarters last half as long from there.
class RecordingTempoChangeTest : public RecordingTest {
protected:
    // Both values must be set before the base class runs, since it builds the tempo track from
    // them. 500000 microseconds a quarter are 120 quarters a minute, and tick 3840 is the start of
    // measure 3.
    void SetUp() override {
        laterTempo = 500000;
        laterTempoAt = 2 * 1920;
        RecordingTest::SetUp();
    }
};

TEST_F(RecordingTempoChangeTest, ATempoChangeInsideTheRangeTakesEffectFromItsMeasure) {
    // Measure 2 at 240 clock units a quarter, measures 3 and 4 at 120: a
    // quarter and a half in measure 2, eighths and a half in measure 3, a
    // whole note in measure 4, played with a little human timing.
    RecordRange::Set({2, 1, 4, 4});
    // Measure 2 runs from 0 to 960, measure 3 from 960 to 1440 and measure 4 from there to 1920.
    // The key from 961 to 1018 fills 60 units and is an eighth in measure 3; at the tempo of
    // measure 2 it would be a sixteenth.
    EXPECT_TRUE(RecordPhrase({{72, 3, 236},
                              {74, 242, 712},
                              {76, 961, 1018},
                              {77, 1022, 1079},
                              {79, 1082, 1139},
                              {81, 1140, 1198},
                              {72, 1199, 1438},
                              {84, 1441, 1917}},
                             1920));
    EXPECT_EQ(VoiceText(), " | 72/1 | 72/4 74/2 r4 | 76/8 77/8 79/8 81/8 72/2 | 84/1 | r1 | 72/1");
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
}

TEST_F(RecordingTest, TheBeatsBeforeATempoChangeInTheStartMeasureKeepTheTempoInForceAtItsStart) {
    // Measure 2 turns to 120 quarters a minute on its third beat: its first
    // two beats still sound at 60, 240 clock units a quarter, the last two at
    // 120 units.
    constexpr int16_t kChangeBeat = 3;
    constexpr int16_t kFasterQuartersPerMinute = 120;
    // The tempo is put into the score itself after the import, since the tempo of the fixture's
    // file can be set only before SetUp.
    for (Measure* measure : DocumentMeasures(document))
        if (measure->GetNumber() == 2)
            InStep([&] {
                MeasureTimeElementRel::AcquireTempo(measure, kChangeBeat, 0)
                    ->SetTempo(kFasterQuartersPerMinute);
            });
    RecordRange::Set({2, 1, 2, 4});
    // The first two quarters take 240 units each and the last two 120 each, so the measure ends at
    // 480 + 240 = 720. Four equal quarters in the score come from keys held for about 235 and 116
    // units.
    EXPECT_TRUE(RecordPhrase({{72, 2, 236}, {74, 241, 477}, {76, 481, 597}, {77, 601, 717}}, 720));
    EXPECT_EQ(VoiceText(), " | 72/1 | 72/4 74/4 76/4 77/4 | r1 | r1 | r1 | 72/1");
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
}

TEST_F(RecordingTest, AChordStruckJustBeforeTheStartPointStartsOnIt) {
    // The musician is early on the downbeat: the chord's keys come 3 to 12
    // clock units before the capture opens, a key struck and let go before
    // it is not part of the recording.
    RecordRange::Set({2, 1, 2, 4});
    // RecordPhrase opens the capture at the first message not before 0, here the strike of 72 at 0
    // or later or a release of the chord. The three chord keys are still down at the start point
    // and begin there; 55 was let go at -150 and leaves nothing. Key 72 lasts from 243 to 950,
    // three quarters, and is written as a dotted half.
    EXPECT_TRUE(RecordPhrase(
        {{55, -200, -150}, {60, -12, 236, 70}, {64, -8, 238, 80}, {67, -3, 233, 95}, {72, 243, 950}}, 960));
    EXPECT_EQ(VoiceText(), " | 72/1 | 60+64+67/4 72/2. | r1 | r1 | r1 | 72/1");
    EXPECT_EQ(VelocityOf(2, 60), 70);
    EXPECT_EQ(VelocityOf(2, 64), 80);
    EXPECT_EQ(VelocityOf(2, 67), 95);
    EXPECT_EQ(VelocityOf(2, 72), 90) << "a dotted note keeps the velocity it was played with";
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
}

TEST_F(RecordingTest, AFirstMessageOnAnotherChannelRecordsNothing) {
    RecordRange::Set({2, 1, 3, 4});
    const std::vector<uint8_t> before = SaveBytes();
    // The status bytes are 0x92 and 0x82, while the preference asks for the first channel.
    // WriteRecording reports no change, so there is nothing to undo and the bytes are compared
    // directly.
    EXPECT_FALSE(RecordPhrase({{72, 5, 230}, {74, 244, 470}}, 1920, 2));
    EXPECT_EQ(VoiceText(), kUntouched);
    EXPECT_TRUE(SaveBytes() == before);
}

TEST_F(RecordingTest, ARangeStartingPastTheLastMeasureIsRefused) {
    // The score has six measures. A range may end beyond the last one, but its first measure has
    // to exist.
    RecordRange::Set({9, 1, 9, 4});
    TaskInput task(document, window.get(), TaskInput::Mode::StepTime);
    EXPECT_EQ(task.Start(nullptr, nullptr), ZunaInput::Refusal::NoStartMeasure);
    // After a refused start there is no entry to write, so End returns false.
    EXPECT_FALSE(task.End());
    EXPECT_EQ(VoiceText(), kUntouched);
}

TEST_F(RecordingTest, StepTimeChordsAndRestsAreOneUndoableStep) {
    struct Step {
        int16_t item; // the note palette's item: odd notes, even rests
        std::vector<uint8_t> keys;
    };
    // Item 7 is a quarter, 9 an eighth, 5 a half and 3 a whole, and the even number after a note's
    // item is the rest of the same value. The first four steps fill measure 2: 1/4 + 1/8 + 1/8 +
    // 1/2 = 1.
    const std::vector<Step> steps = {
        {7, {60, 64, 67}},                // a quarter chord, keys let go in another order
        {10, {50}},                       // an eighth rest, whatever key
        {9, {62}},         {5, {65, 69}}, // eighth, half chord: the measure is full
        {3, {72}},                        // a whole in the next measure
        {7, {74}},                        // past the end of the range: nothing
    };
    RecordRange::Set({2, 1, 3, 4});
    const std::vector<uint8_t> before = SaveBytes();
    int16_t item = 0;
    // The source reads the local variable by reference, so changing item between steps acts like a
    // click on the palette.
    StepInput::SetItemSource([&] { return item; });
    {
        TaskInput task(document, window.get(), TaskInput::Mode::StepTime);
        ASSERT_EQ(task.Start(nullptr, nullptr), ZunaInput::Refusal::None);
        for (const Step& step : steps) {
            item = step.item;
            // The keys of a step are all pressed before the first one is let go, which is what
            // makes them one chord.
            for (uint8_t key : step.keys)
                WinMidiPort::MidiInputCallback(MessageInRecordingTest(0x90, key, 70), false, true, 0);
            for (auto key = step.keys.rbegin(); key != step.keys.rend(); ++key)
                WinMidiPort::MidiInputCallback(MessageInRecordingTest(0x90, *key, 0), false, true,
                                               0); // velocity 0: a release
            // The queue is emptied before the next step changes item; otherwise keys could be
            // taken with the value that belongs to a later step.
            while (!WinMidiPort::Instance()->IsInputEmpty())
                task.Poll();
        }
        EXPECT_TRUE(task.End());
    }
    EXPECT_EQ(VoiceText(), " | 72/1 | 60+64+67/4 r8 62/8 65+69/2 | 72/1 | r1 | r1 | 72/1");
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
    Manager().Undo();
    EXPECT_EQ(VoiceText(), kUntouched);
    EXPECT_TRUE(SaveBytes() == before) << "one Undo takes the whole entry back";
}

// Lets a second thread outrun the recorder on purpose: nothing polls until the thread is done, so
// the queue must fill up. Afterwards the kept messages are read and the count of dropped ones is
// checked.
TEST_F(RecordingTest, TheInputThreadFeedsTheQueueWhichDropsAndCountsTheNewest) {
    // The input thread of a real device, replaced by one that plays five
    // notes more than the queue holds, at once: the queue keeps its unread
    // messages and counts the rest.
    constexpr int kPlayed = WinMidiPort::kQueueSize + 5;
    std::thread player;
    std::atomic<bool> played{false};
    ZunaInput::SetInputOpener([&](int, std::function<void(uint32_t, int32_t)> callback) {
        // The callback is copied into the thread, because the opener returns while the thread
        // still runs. The flag is atomic, as one thread sets it and the other reads it.
        player = std::thread([callback, &played] {
            // The remainder keeps the keys between 60 and 119, within the seven bits of a MIDI
            // data byte.
            for (int i = 0; i < kPlayed; ++i)
                callback(MessageInRecordingTest(0x90, uint8_t(60 + i % 60), 80), 0);
            played = true;
        });
        return true;
    });
    RecordRange::Set({2, 1, 2, 4});
    auto* port = new WinMidiPort(*synth);
    WinMidiPort::Install(port);
    ZunaInput* recorder = ZunaInput::Instance();
    recorder->Prepare(document, port);
    // Arming and opening come before Start here, unlike in RecordPhrase, because the thread begins
    // to play as soon as Start calls the opener.
    RecordCapture::Arm(RecordRange::Get());
    RecordCapture::OpenAt(0);
    ASSERT_EQ(recorder->Start(nullptr), ZunaInput::Refusal::None);
    // The wait has an upper limit, so a thread that does not finish cannot keep this loop running
    // for ever.
    const auto limit = std::chrono::steady_clock::now() + kHangBound;
    while (!played && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    player.join();
    // The queue holds kQueueSize - 1 unread messages, so of the kQueueSize + 5 strikes 6 are
    // dropped.
    EXPECT_EQ(port->DroppedInput(), kPlayed - (WinMidiPort::kQueueSize - 1));
    for (int i = 0; i < kPlayed; ++i)
        recorder->Poll();
    const std::vector<MidiEvent>& events = recorder->Events().Events();
    const auto struck =
        std::count_if(events.begin(), events.end(), [](const MidiEvent& e) { return e.IsNoteOn(); });
    ASSERT_EQ(struck, WinMidiPort::kQueueSize - 1);
    EXPECT_EQ(events.front().data1, 60) << "the oldest kept, the newest dropped";
    // A key-up may have been among the dropped messages: no key stays held,
    // each key kept ends where the loss was found.
    EXPECT_EQ(events.size(), std::size_t(2 * (WinMidiPort::kQueueSize - 1)));
    RecordCapture::Disarm();
}

// Runs the whole real-time task with the score playing. The capture is opened by the player and
// not by the test, so the test has to wait for it and take its start time as the origin of the
// phrase.
TEST_F(RecordingTest, ARealTimeTaskRecordsWhileTheScorePlaysAndIsOneUndoableStep) {
    SetPrefMetronomeOn(0);
    RecordRange::Set({1, 1, 2, 4});
    const std::vector<uint8_t> before = SaveBytes();
    {
        TaskInput task(document, window.get(), TaskInput::Mode::RealTime);
        ASSERT_EQ(task.Start(nullptr, nullptr), ZunaInput::Refusal::None);
        // The player opens the capture at the first beat of measure 1.
        const auto limit = std::chrono::steady_clock::now() + kHangBound;
        // The deadline turns a player that never opens the capture into a failed assertion after
        // the loop instead of a hang.
        while (!RecordCapture::Capturing() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(RecordCapture::Capturing());
        const int32_t start = RecordCapture::StartTime();
        // The stamps lie up to four seconds ahead of the start, at 240 units a second, but the
        // messages are sent at once. The key from 483 to 950 is taken as 480 to 960 and becomes
        // the half note that fills the measure.
        for (const Played& p : std::vector<Played>{{64, 4, 236}, {65, 242, 479}, {67, 483, 950}}) {
            WinMidiPort::MidiInputCallback(MessageInRecordingTest(0x90, p.key, 80), true, false,
                                           start + p.on);
            WinMidiPort::MidiInputCallback(MessageInRecordingTest(0x80, p.key, 0), true, false,
                                           start + p.off);
            task.Poll();
            task.Poll();
        }
        // The range has two measures and the phrase only one, so the end point has not been
        // reached and the task does not ask to be ended; End has to be called by the test.
        EXPECT_FALSE(task.WantsEnd());
        EXPECT_TRUE(task.End()); // the musician stops: the recording is written now
    }
    EXPECT_EQ(VoiceText(), " | 64/4 65/4 67/2 | r1 | r1 | r1 | r1 | 72/1");
    // End must also have taken down the player and the port, so that nothing goes on sounding or
    // listening after the recording.
    EXPECT_FALSE(ZunaPlay::Exists());
    EXPECT_FALSE(WinMidiPort::Exists());
    Manager().Undo();
    EXPECT_TRUE(SaveBytes() == before);
}

namespace {
struct EntryStep {
    // Numbers used here are 3 for a whole, 5 half, 7 quarter, 9 eighth, 11 sixteenth, 13
    // thirty-second, 15 sixty-fourth and 17 a 128th; 18 is the 128th rest.
    int16_t item; // the note palette's item: odd notes, even rests
    std::vector<uint8_t> keys;
};

// Makes one step for each key, so the keys become single notes in a row and not a chord.
std::vector<EntryStep> Quarters(std::vector<uint8_t> keys) {
    std::vector<EntryStep> steps;
    for (uint8_t key : keys)
        steps.push_back({7, {key}});
    return steps;
}
} // namespace

// Adds a helper that runs a complete step-time entry, from setting the range to End, so a test can
// enter music several times into the same score.
class StepEntryTest : public RecordingTest {
protected:
    // Enters the steps in step time over the range; true when the score changed.
    bool Enter(const RecordRange::Values& range, const std::vector<EntryStep>& steps) {
        RecordRange::Set(range);
        int16_t item = 0;
        StepInput::SetItemSource([&] { return item; });
        TaskInput task(document, window.get(), TaskInput::Mode::StepTime);
        EXPECT_EQ(task.Start(nullptr, nullptr), ZunaInput::Refusal::None);
        for (const EntryStep& step : steps) {
            item = step.item;
            for (uint8_t key : step.keys)
                WinMidiPort::MidiInputCallback(MessageInRecordingTest(0x90, key, 70), false, true, 0);
            // Releases are sent as true note-offs here, whereas the step-time chord test sends
            // strikes with velocity 0; both forms end a key.
            for (uint8_t key : step.keys)
                WinMidiPort::MidiInputCallback(MessageInRecordingTest(0x80, key, 0), false, true, 0);
            // The port is looked for on each turn, so Instance is not asked for once there is no
            // port.
            while (WinMidiPort::Exists() && !WinMidiPort::Instance()->IsInputEmpty())
                task.Poll();
        }
        const bool changed = task.End();
        // The source refers to the local item and must be gone before the function returns.
        StepInput::SetItemSource({});
        return changed;
    }
};

// Guards the order of short and long values within a measure and the music around the range. The
// first three entries each fill exactly one measure; for the first that is 3/4 + 8/32 = 1.
TEST_F(StepEntryTest, SymbolsLandInTheOrderTheyWereEntered) {
    struct Case {
        const char* name;
        bool keptMusic; // measure 3 holds four quarters 72 74 76 77 before the entry
        RecordRange::Values range;
        std::vector<EntryStep> steps;
        const char* expected;
    };
    std::vector<EntryStep> quartersThen32nds = Quarters({60, 62, 64});
    for (uint8_t key : {65, 67, 69, 71, 72, 74, 76, 77})
        quartersThen32nds.push_back({13, {key}});
    const std::vector<EntryStep> falling = {{5, {72}},  {7, {71}},  {9, {69}},
                                            {11, {67}}, {13, {65}}, {13, {64}}};
    const std::vector<EntryStep> shortest = {{17, {60}}, {15, {62}}, {18, {50}}, {13, {64}},
                                             {11, {65}}, {9, {67}},  {7, {69}},  {5, {71}}};
    // The cases with kept music stand last, because the quarters laid into measure 3 stay for the
    // rest of the loop and the first cases expect whole rests there. Each of these entries has one
    // key too many: from measure 2 to beat 2 of measure 3 there is room for six quarters, so the
    // seventh key, 71, is not written.
    const std::vector<Case> cases = {
        {"three quarters, then eight 32nds",
         false,
         {2, 1, 2, 4},
         quartersThen32nds,
         " | 72/1 | 60/4 62/4 64/4 65/32 67/32 69/32 71/32 72/32 74/32 76/32 77/32 | r1 | r1 | r1 | 72/1"},
        {"half, quarter, eighth, 16th, two 32nds",
         false,
         {2, 1, 2, 4},
         falling,
         " | 72/1 | 72/2 71/4 69/8 67/16 65/32 64/32 | r1 | r1 | r1 | 72/1"},
        {"128th, 64th, a 128th rest, 32nd, 16th, eighth, quarter, half",
         false,
         {3, 1, 3, 4},
         shortest,
         " | 72/1 | r1 | 60/128 62/64 r128 64/32 65/16 67/8 69/4 71/2 | r1 | r1 | 72/1"},
        {"the kept music after the range end stays after the entry",
         true,
         {2, 1, 3, 2},
         Quarters({60, 62, 64, 65, 67, 69, 71}),
         " | 72/1 | 60/4 62/4 64/4 65/4 | 67/4 69/4 76/4 77/4 | r1 | r1 | 72/1"},
        {"a range inside a measure keeps what stands before and after it",
         true,
         {3, 2, 3, 3},
         Quarters({67, 69, 71}),
         " | 72/1 | r1 | 72/4 67/4 69/4 77/4 | r1 | r1 | 72/1"},
        {"a range from beat 1 ending inside the measure keeps the rest of it",
         true,
         {3, 1, 3, 2},
         Quarters({67, 69, 71}),
         " | 72/1 | r1 | 67/4 69/4 76/4 77/4 | r1 | r1 | 72/1"},
    };
    bool prepared = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entered once and before the bytes are taken, so the Undo of a case removes only that
        // case's entry and leaves the four quarters.
        if (c.keptMusic && !prepared) {
            EXPECT_TRUE(Enter({3, 1, 3, 4}, Quarters({72, 74, 76, 77})));
            prepared = true;
        }
        const std::string text = VoiceText();
        const std::vector<uint8_t> before = SaveBytes();
        EXPECT_TRUE(Enter(c.range, c.steps));
        EXPECT_EQ(VoiceText(), c.expected);
        EXPECT_EQ(Fault(), "");
        EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
        Manager().Undo();
        // Compared with the text taken before this entry and not with kUntouched, because the kept
        // music may already be in measure 3.
        EXPECT_EQ(VoiceText(), text);
        EXPECT_TRUE(SaveBytes() == before) << "undone byte for byte";
    }
}

TEST_F(RecordingTest, DottedAndShortRecordedValuesKeepTheirOrder) {
    // The grid is now 30 units wide, so the key from 601 to 628 is a thirty-second. Key 72 lasts
    // 360 units, a dotted quarter. Key 84 runs from 720 to 1080 across the bar line at 960 and is
    // split into a quarter tied to an eighth.
    SetPrefRecordQuantize(6); // thirty-seconds
    RecordRange::Set({2, 1, 3, 4});
    const std::vector<uint8_t> before = SaveBytes();
    EXPECT_TRUE(RecordPhrase({{72, 2, 358},
                              {74, 361, 478},
                              {76, 481, 538},
                              {77, 541, 598},
                              {79, 601, 628},
                              {81, 631, 658},
                              {83, 661, 718},
                              {84, 722, 1075},
                              {86, 1081, 1138},
                              {88, 1141, 1168},
                              {89, 1171, 1198},
                              {91, 1201, 1918}},
                             1920));
    EXPECT_EQ(VoiceText(),
              " | 72/1 | 72/4. 74/8 76/16 77/16 79/32 81/32 83/16 84/4~ | 84/8 86/16 88/32 89/32 91/2. |"
              " r1 | r1 | 72/1");
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
    Manager().Undo();
    EXPECT_TRUE(SaveBytes() == before);
}

// The range begins in the last measure and ends two measures after it. Entry has to add a page for
// measures 7 and 8, tell the page follower, and refuse the fourth whole note because measure 8
// ends the range.
TEST_F(StepEntryTest, EntryPastTheLastMeasureAddsAPageAndTurnsTheWindowToIt) {
    std::vector<std::pair<int16_t, bool>> turns; // page number, pages added
    StepInput::SetPageFollower([&](Page* page, bool added) { turns.push_back({page->GetNumber(), added}); });
    const std::vector<uint8_t> before = SaveBytes();
    const auto pageCount = [&] {
        std::size_t n = 0;
        for (Page* page : Children<DocumentPageRel>(document))
            n += page != nullptr;
        return n;
    };
    const std::size_t pages = pageCount();
    RecordRange::Set({6, 1, 8, 4});
    int16_t item = 3; // whole notes
    StepInput::SetItemSource([&] { return item; });
    bool dropped = false;
    {
        TaskInput task(document, window.get(), TaskInput::Mode::StepTime);
        ASSERT_EQ(task.Start(nullptr, nullptr), ZunaInput::Refusal::None);
        for (uint8_t key : {60, 62, 64, 65}) {
            WinMidiPort::MidiInputCallback(MessageInRecordingTest(0x90, key, 70), false, true, 0);
            WinMidiPort::MidiInputCallback(MessageInRecordingTest(0x80, key, 0), false, true, 0);
            while (!WinMidiPort::Instance()->IsInputEmpty())
                task.Poll();
        }
        // Reading the flag also clears it, so a caller can report the loss once without keeping
        // its own record.
        dropped = task.TakeDroppedAfterEnd();
        EXPECT_FALSE(task.TakeDroppedAfterEnd()) << "said once";
        EXPECT_TRUE(task.End());
    }
    // TearDown does not withdraw the page follower, and it refers to the local list of turns, so
    // it is taken out here.
    StepInput::SetPageFollower({});
    EXPECT_TRUE(dropped) << "the fourth note came after the range end";
    EXPECT_EQ(pageCount(), pages + 1);
    // Only the beginning of the text is compared, as the added page may hold further measures
    // after the eighth. The closing bar sign makes sure that 64 is the only symbol in its measure.
    const std::string written = " | 72/1 | r1 | r1 | r1 | r1 | 60/1 | 62/1 | 64/1 |";
    EXPECT_EQ(VoiceText().substr(0, written.size()), written);
    ASSERT_EQ(turns.size(), 3u);
    // The first note is written on page 1, which was already there; the second needs measure 7 and
    // brings page 2 with it.
    EXPECT_EQ(turns[0], (std::pair<int16_t, bool>{1, false}));
    EXPECT_EQ(turns[1], (std::pair<int16_t, bool>{2, true}));
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
    Manager().Undo();
    EXPECT_EQ(VoiceText(), kUntouched);
    EXPECT_TRUE(SaveBytes() == before) << "the page goes with the Undo";
}

// VoiceText shows pitches and would read the same under a wrong clef, so the test also reads the
// staff step of each note.
TEST_F(StepEntryTest, NotesAfterAClefChangeAreWrittenUnderIt) {
    // A bass clef from the middle of measure 3 on, just before the place of
    // its third beat: a clef change governs the notes strictly after it.
    Measure* third = DocumentMeasures(document)[2];
    MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(third, staff);
    InStep([&] {
        MeasureStaffMeasStaffSymRel::NewMovingClaf(
            cell, AcquireFontSymbol(window->GetPort(), document, ClafKinds::GlyphName(2)), 2, 8, 80, 450,
            -300);
    });
    EXPECT_TRUE(Enter({3, 1, 3, 4}, Quarters({60, 62, 48, 50})));
    EXPECT_EQ(VoiceText(), " | 72/1 | r1 | 60/4 62/4 48/4 50/4 | r1 | r1 | 72/1");
    std::vector<int> steps;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol))
                for (GenericNote* note : Children<ChordNoteRel>(chord))
                    if (auto* plain = dynamic_cast<Note*>(note)) steps.push_back(plain->GetStep());
    // C and D below the treble staff; C and D on the bass staff's second space and middle line.
    EXPECT_EQ(steps, (std::vector<int>{-1, 0, 4, 5}));
}

// The first entry is made with automatic beaming off and the second, into beats 3 and 4, with it
// on. Only the four new eighths may be beamed, although the first four stand in the same measure
// and voice.
TEST_F(StepEntryTest, AutomaticBeamingBeamsOnlyWhatWasEntered) {
    auto* notePref = DocumentPreferencesRel::Get<NotePref>(document);
    ASSERT_NE(notePref, nullptr);
    InStep([&] { notePref->SetAutoBeam(0); });
    std::vector<EntryStep> eighths;
    for (uint8_t key : {60, 62, 64, 65, 67, 69, 71, 72})
        eighths.push_back({9, {key}});
    EXPECT_TRUE(Enter({3, 1, 3, 4}, eighths));
    InStep([&] { notePref->SetAutoBeam(1); });
    // The first four keys are entered again, so the text shows which half of the measure was
    // replaced: 67 to 72 give way to 60 to 65.
    eighths.resize(4);
    EXPECT_TRUE(Enter({3, 3, 3, 4}, eighths));
    EXPECT_EQ(VoiceText(), " | 72/1 | r1 | 60/8 62/8 64/8 65/8 60/8 62/8 64/8 65/8 | r1 | r1 | 72/1");
    std::vector<bool> beamed;
    MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(DocumentMeasures(document)[2], staff);
    for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
        for (BeamSymbol* symbol : VoiceBeamSymbols(voice))
            beamed.push_back(FindBeamOfBeamSymbol(symbol) != nullptr);
    EXPECT_EQ(beamed, (std::vector<bool>{false, false, false, false, true, true, true, true}))
        << "the kept eighths keep their (absent) beams";
}

// Port and channel are read for the active voice of the staff, since each voice has its own. With
// playing off both must be kNoPort even while entry runs.
TEST_F(StepEntryTest, TheThruSoundsTheRecordedStaffOnlyWhileItPlays) {
    RecordRange::Set({2, 1, 2, 4});
    for (const int16_t playOn : {0, 1}) {
        SCOPED_TRACE(playOn);
        InStep([&] { staff->SetPlayOn(playOn); });
        const int16_t voice = staff->GetActiveVoice();
        {
            TaskInput task(document, window.get(), TaskInput::Mode::StepTime);
            ASSERT_EQ(task.Start(nullptr, nullptr), ZunaInput::Refusal::None);
            EXPECT_EQ(WinMidiPort::GetThruPort(), playOn ? staff->GetPort(voice) : WinMidiPort::kNoPort);
            EXPECT_EQ(WinMidiPort::GetThruChannel(),
                      playOn ? staff->GetChannel(voice) : WinMidiPort::kNoPort);
            // Nothing was entered, so the result is of no interest; the call is there to switch
            // the thru off again, which is checked for both settings.
            task.End();
        }
        EXPECT_EQ(WinMidiPort::GetThruPort(), WinMidiPort::kNoPort) << "off when entry ends";
    }
}
