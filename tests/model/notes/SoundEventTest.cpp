// Performance events: note-on and note-off events made for notes on the shared,
// counted time marks of their measure and released with them, ties that join
// notes into one sound, the play and solo switches, the voice slot's device,
// channel, transposition and volume, values that MIDI cannot carry, the walk
// in time order through a recording sound port, and a tempo element without a
// tempo mark.
#include "ChordFixture.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOff.h"
#include "model/notes/NoteOn.h"
#include "model/notes/SoundEventUpkeep.h"
#include "model/notes/SoundPort.h"
#include "model/notes/Stem.h"
#include "model/notes/Tempo.h"
#include "model/notes/TimeOn.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/staves/DocStaff.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One message as the port received it. The members are ints, wide enough for the device's -1, and
// the defaulted comparison lets whole message lists be compared in one check.
struct SentNote {
    int device, channel, key, velocity;
    bool operator==(const SentNote&) const = default;
};

// Stands in for a sound device: it keeps messages in the order of arrival, so tests can check
// order as well as content.
class RecordingSoundPort : public SoundPort {
public:
    void SendNote(int16_t device, uint8_t channel, uint8_t key, uint8_t velocity) override {
        sent.push_back({device, channel, key, velocity});
    }
    std::vector<SentNote> sent;
};

using MomentInSoundEventTest = SoundEventUpkeep::Moment;

// Gives voice slot 1 of the first staff known settings. With volume 127 and transposition 0,
// velocity and pitch pass through unchanged, so a test that sets nothing else expects the plain
// values on channel 3.
class SoundEventTest : public ChordFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, since it provides the score that the staff is taken
        // from.
        ChordFixture::SetUp();
        staff = score->DocStaffAt(0);
        staff->SetChannel(3, 1);
        staff->SetPort(-1, 1);
        staff->SetVolume(127, 1);
        staff->SetTransposition(0, 1);
        staff->SetPlayOn(1);
    }
    Note* NewNote(int16_t step) {
        ChordSpec spec;
        spec.steps = {step};
        return Chord(spec)->FirstStem()->FirstNote();
    }
    SoundEventUpkeep::NoteSound Sound(int32_t pitch, bool tiedFrom = false, bool tiedTo = false) {
        return {staff, staff->GetVoiceSlot(1), pitch, tiedFrom, tiedTo};
    }
    // Copies the note's events into a vector so they can be counted and indexed. The pointers are
    // good only until the events are detached.
    std::vector<SoundEvent*> EventsOf(Note* note) {
        std::vector<SoundEvent*> events;
        for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note))
            events.push_back(event);
        return events;
    }

    DocStaff* staff = nullptr;
    RecordingSoundPort sound;
};

// The key is pitch plus transposition: 60 - 12 = 48 is sent, while 160 and -10 fall outside 0 to
// 127 and send no message. Channels run from 1 to 16. Velocity is velocity * volume / 127 cut to a
// whole number, so 126 at volume 1 gives 0, and results are held between 0 and 127. A note-off is
// the same key with velocity 0.
TEST_F(SoundEventTest, PlayingSendsTheSlotsNoteWhenTheStaffSounds) {
    struct Case {
        uint8_t playOn, solo;
        bool soloMode;
        int16_t channel, transposition, volume, velocity;
        int32_t pitch;
        std::vector<SentNote> sent; // the NoteOn's message, then the NoteOff's
    } cases[] = {
        {1, 0, false, 3, 0, 127, 64, 60, {{-1, 3, 60, 64}, {-1, 3, 60, 0}}},
        {0, 0, false, 3, 0, 127, 64, 60, {}},                               // play switch off
        {1, 0, true, 3, 0, 127, 64, 60, {}},                                // solo mode, staff not solo
        {1, 1, true, 3, 0, 127, 64, 60, {{-1, 3, 60, 64}, {-1, 3, 60, 0}}}, // solo staff
        {1, 0, false, 16, -12, 127, 64, 60, {{-1, 16, 48, 64}, {-1, 16, 48, 0}}},
        {1, 0, false, 1, 0, 100, 127, 60, {{-1, 1, 60, 100}, {-1, 1, 60, 0}}},
        {1, 0, false, 1, 0, 127, 1, 60, {{-1, 1, 60, 1}, {-1, 1, 60, 0}}},
        {1, 0, false, 1, 0, 1, 126, 60, {{-1, 1, 60, 0}, {-1, 1, 60, 0}}},
        // Values that MIDI cannot carry: no message, or the velocity held to 127.
        {1, 0, false, 0, 0, 127, 64, 60, {}},
        {1, 0, false, 17, 0, 127, 64, 60, {}},
        {1, 0, false, 1, 100, 127, 64, 60, {}},
        {1, 0, false, 1, -70, 127, 64, 60, {}},
        {1, 0, false, 1, 0, 300, 127, 60, {{-1, 1, 60, 127}, {-1, 1, 60, 0}}},
        {1, 0, false, 1, 0, -5, 64, 60, {{-1, 1, 60, 0}, {-1, 1, 60, 0}}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        staff->SetPlayOn(c.playOn);
        staff->SetSolo(c.solo);
        // Set again after SetSolo, so that the case's own play switch counts whatever clearing
        // solo did to it.
        if (!c.solo) staff->SetPlayOn(c.playOn);
        staff->SetChannel(c.channel, 1);
        staff->SetTransposition(c.transposition, 1);
        staff->SetVolume(c.volume, 1);
        auto* on = new NoteOn(staff->GetVoiceSlot(1), staff, c.pitch, c.velocity);
        auto* off = new NoteOff(staff->GetVoiceSlot(1), staff, c.pitch);
        sound.sent.clear();
        on->Play(&sound, c.soloMode);
        off->Play(&sound, c.soloMode);
        EXPECT_EQ(sound.sent, c.sent);
        // These events were never attached to a note or a time mark, so the test owns and deletes
        // them.
        delete on;
        delete off;
    }
}

// Both notes start at beat 1 but end at different moments, so they share the start mark and have
// separate end marks.
TEST_F(SoundEventTest, NotesOfOneMomentShareItsTimeMarkUntilTheLastGoes) {
    Measure* measure = MeasureAt(0);
    Note* a = NewNote(5);
    Note* b = NewNote(7);
    SoundEventUpkeep::AttachNoteEvents(a, measure, {1, 0}, {2, 0}, Sound(72));
    SoundEventUpkeep::AttachNoteEvents(b, measure, {1, 0}, {3, 16000}, Sound(76));
    TimeOn* start = MeasureTimeElementRel::FindTimeOn(measure, 1, 0);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetRefCount(), 2);
    ASSERT_EQ(EventsOf(a).size(), 2u);
    EXPECT_NE(dynamic_cast<NoteOn*>(EventsOf(a)[0]), nullptr);
    EXPECT_EQ(static_cast<NoteOn*>(EventsOf(a)[0])->GetVelocity(), NoteOn::kScoreVelocity);
    // Must reach both events of the note: a note-off with the old pitch would not end the sounding
    // key.
    SoundEventUpkeep::SetNotePitch(b, 77);
    for (SoundEvent* event : EventsOf(b))
        EXPECT_EQ(event->GetPitch(), 77);

    SoundEventUpkeep::DetachNoteEvents(a);
    EXPECT_TRUE(EventsOf(a).empty());
    // The start mark lives on for b, while the end mark at beat 2, used by a alone, is gone. After
    // b is detached, start may no longer be used, so the mark is looked up again.
    EXPECT_EQ(start->GetRefCount(), 1);
    EXPECT_EQ(MeasureTimeElementRel::FindTimeOff(measure, 2, 0), nullptr);
    SoundEventUpkeep::DetachNoteEvents(b);
    EXPECT_EQ(MeasureTimeElementRel::FindTimeOn(measure, 1, 0), nullptr);
    EXPECT_TRUE(Children<MeasureTimeElementRel>(measure).Next() == nullptr);
}

// The first note is tied onward and gets no note-off, and the second is tied from it and gets no
// note-on. Key 72 therefore sounds from beat 1 to beat 3, and 76 enters halfway through beat 2.
// Both offs fall on beat 3, with 72 first.
TEST_F(SoundEventTest, TiedNotesSoundAsOneAndEventsPlayInTimeOrder) {
    Measure* measure = MeasureAt(0);
    Note* first = NewNote(5);
    Note* tied = NewNote(5);
    Note* next = NewNote(7);
    SoundEventUpkeep::AttachNoteEvents(first, measure, {1, 0}, {2, 0}, Sound(72, false, true));
    SoundEventUpkeep::AttachNoteEvents(tied, measure, {2, 0}, {3, 0}, Sound(72, true, false));
    SoundEventUpkeep::AttachNoteEvents(next, measure, {2, 16000}, {3, 0}, Sound(76));
    EXPECT_EQ(EventsOf(first).size(), 1u);
    EXPECT_EQ(EventsOf(tied).size(), 1u);
    SoundEventUpkeep::PlayInOrder(measure, &sound, false);
    const std::vector<SentNote> expected = {{-1, 3, 72, 64}, {-1, 3, 76, 64}, {-1, 3, 72, 0}, {-1, 3, 76, 0}};
    EXPECT_EQ(sound.sent, expected);
}

// Beats count from 1, and the second number is the part of a beat in 32000ths. At unit 4 a beat is
// 250, so 125 gives 16000; a unit of 0 counts as 4, so 100 gives 0.4 * 32000 = 12800. The part is
// rounded, and one that rounds to a full beat carries over: 249.99999 becomes beat 2 with no
// remainder.
TEST_F(SoundEventTest, AMomentIsCountedInBeatsOfTheMeasure) {
    struct Case {
        double thousandths;
        int16_t beatUnit;
        MomentInSoundEventTest moment;
    } cases[] = {
        {0, 4, {1, 0}},         {250, 4, {2, 0}},     {125, 4, {1, 16000}},
        {375, 8, {4, 0}},       {100, 0, {1, 12800}}, {1000.0 / 3, 4, {2, 10667}},
        {249.99999, 4, {2, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundEventUpkeep::MomentAt(c.thousandths, c.beatUnit), c.moment) << c.thousandths;
}

// With no mark attached, the beat unit comes from the measure, here 8, and dots and ratio fall
// back to 0 and 1:1. The tempo is the default until SetTempo stores an override.
TEST_F(SoundEventTest, ATempoWithoutATempoMarkPlaysItsOverrideInTheMeasuresBeat) {
    Measure* measure = MeasureAt(0);
    measure->SetBeatUnit(8);
    Tempo* tempo = MeasureTimeElementRel::AcquireTempo(measure, 1, 0);
    EXPECT_EQ(tempo->GetTempo(), Tempo::kDefaultTempo);
    tempo->SetTempo(96);
    EXPECT_EQ(tempo->GetTempo(), 96);
    EXPECT_EQ(tempo->GetBeatUnit(), 8);
    EXPECT_EQ(tempo->GetDots(), 0);
    EXPECT_EQ(tempo->GetRatioLeft(), 1);
    EXPECT_EQ(tempo->GetRatioRight(), 1);
}

} // namespace
