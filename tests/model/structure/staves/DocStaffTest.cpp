/*
 * Checks the playback settings a document staff stores: its defaults, how play and solo change
 * each other, the limits on names and slots, and what makes a stored record loadable. The tests
 * get their staff from AddDocStaff. Resets of the sound output are seen through an installed plain
 * function that raises a file-wide counter, so the counter is cleared before a change and the
 * function removed at teardown.
 */
#include "model/structure/document/MeasureWorld.h"

#include "model/structure/document/SoundOutputReset.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int gResets = 0;

class DocStaffTest : public MeasureWorld {
protected:
    void SetUp() override {
        MeasureWorld::SetUp();
        gResets = 0;
    }
    void TearDown() override {
        // The installed function outlives the fixture, so it is taken out here; otherwise a later
        // test would still call CountReset.
        InstallSoundOutputReset(nullptr);
        MeasureWorld::TearDown();
    }
    static void CountReset() { ++gResets; }
};

TEST_F(DocStaffTest, ANewDocumentStaffHasTheDefaults) {
    DocStaff* staff = AddDocStaff();
    EXPECT_EQ(staff->GetPlayOn(), 1);
    EXPECT_EQ(staff->GetSolo(), 0);
    EXPECT_EQ(staff->GetRecordOn(), 0);
    EXPECT_EQ(staff->GetActiveVoice(), 1);
    for (int slot = 1; slot <= 8; ++slot) {
        EXPECT_EQ(staff->GetVolume(slot), 127);
        EXPECT_EQ(staff->GetPan(slot), 0);
        EXPECT_EQ(staff->GetProgram(slot), 0);
        EXPECT_STREQ(staff->GetTimbreName(slot), "");
        EXPECT_EQ(staff->GetChannel(slot), 1);
        EXPECT_EQ(staff->GetSlotValue(slot), 0);
        EXPECT_EQ(staff->GetPort(slot), -1);
        EXPECT_EQ(staff->GetTransposition(slot), 0);
        EXPECT_EQ(staff->GetInstrumentSet(slot), 1);
    }
    // Slot 8 occupies bytes 278 to 313, its channel at 304.
    staff->SetChannel(16, 8);
    // A slot is 36 bytes long, so the channel lies 304 - 278 = 26 bytes into it.
    const char* bytes = reinterpret_cast<const char*>(staff);
    EXPECT_EQ(reinterpret_cast<const char*>(staff->GetVoiceSlot(8)) - bytes, 278);
    int16_t channel;
    std::memcpy(&channel, bytes + 304, 2);
    EXPECT_EQ(channel, 16);
    EXPECT_TRUE(staff->IsLoadable());
}

TEST_F(DocStaffTest, PlayAndSoloSwitchEachOtherAndSilenceTheOpenOutput) {
    DocStaff* staff = AddDocStaff();
    const struct {
        bool outputOpen;
        void (*change)(DocStaff*);
        uint8_t play, solo;
        int resets;
    } cases[] = {
        {true, [](DocStaff* s) { s->SetSolo(1); }, 1, 1, 1},
        {true, [](DocStaff* s) { s->SetPlayOn(0); }, 0, 0, 1},
        {true, [](DocStaff* s) { s->SetPlayOn(1); }, 1, 0, 0},
        {true, [](DocStaff* s) { s->SetSolo(0); }, 1, 0, 1},
        {false, [](DocStaff* s) { s->SetPlayOn(0); }, 0, 0, 0},
        {false, [](DocStaff* s) { s->SetSolo(1); }, 1, 1, 0},
        {true, [](DocStaff* s) { s->SetTransposition(5, 2); }, 1, 1, 1},
        {true, [](DocStaff* s) { s->SetVolume(5, 2); }, 1, 1, 0},
    };
    // The rows share one staff, so their order matters: each starts from the state the row before
    // left. Row two turns play off and solo falls with it; row six sets solo and play comes back
    // from 0 to 1, with no reset because no output is open.
    for (const auto& c : cases) {
        InstallSoundOutputReset(c.outputOpen ? &DocStaffTest::CountReset : nullptr);
        gResets = 0;
        c.change(staff);
        EXPECT_EQ(staff->GetPlayOn(), c.play);
        EXPECT_EQ(staff->GetSolo(), c.solo);
        EXPECT_EQ(gResets, c.resets);
    }
}

TEST_F(DocStaffTest, NamesAreCutToTheirRecordAndSlotsOutsideOneToEightStop) {
    DocStaff* staff = AddDocStaff();
    staff->SetChannel(7, 3);
    // Nineteen characters are kept, and the channel set beforehand must survive the cut.
    staff->SetTimbreName("Contrebasse a cordes pincees", 3);
    EXPECT_STREQ(staff->GetTimbreName(3), "Contrebasse a corde");
    EXPECT_EQ(staff->GetChannel(3), 7);
    staff->SetTimbreName(nullptr, 3);
    EXPECT_STREQ(staff->GetTimbreName(3), "");

    const std::string stop = AssertionText("slot >= 1 && slot <= 8", "DocStaff", 53);
    EXPECT_DEATH(staff->GetVolume(0), stop);
    EXPECT_DEATH(staff->SetChannel(1, 9), stop);
    EXPECT_DEATH(staff->SetTimbreName("x", -1), stop);
}

TEST_F(DocStaffTest, AStoredActiveSlotOrNameThatCannotBeUsedIsRefused) {
    DocStaff* staff = AddDocStaff();
    for (int16_t slot : {0, 9, -1}) {
        staff->_activeVoice = slot;
        EXPECT_FALSE(staff->IsLoadable()) << slot;
    }
    // The slot is made valid again so that only the name, filled to its last byte without a
    // terminating zero, can cause the refusal.
    staff->_activeVoice = 8;
    EXPECT_TRUE(staff->IsLoadable());
    std::memset(staff->_voiceSlots[4]._name, 'x', sizeof staff->_voiceSlots[4]._name);
    EXPECT_FALSE(staff->IsLoadable());
}

} // namespace
