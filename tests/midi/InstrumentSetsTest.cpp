// The instrument sets: General MIDI named in program order, the module sets
// naming their unnamed programs by number, the twelve sets selectable and no
// other, and the personal lists copied to the dialog's copy and back.
#include "midi/InstrumentSets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Checks the instrument name tables by lookup, by selecting a set and by editing a personal list
// in a separate copy. Lookup counts programs from 1 but the name arrays count from 0, so program
// 42 sits at index 41. Selections and stored names outlast the call that makes them, so the order
// of calls within a test matters.
TEST(InstrumentSetsTest, GeneralMidiNamesEveryProgramShortly) {
    InitGeneralMidiNames();
    EXPECT_STREQ(GeneralMidiNames[0], "Acou Piano");
    EXPECT_STREQ(GeneralMidiNames[127], "Gun Shot");
    for (const char* name : GeneralMidiNames) {
        // A null has to end the test here, because strlen cannot take one.
        ASSERT_NE(name, nullptr);
        EXPECT_LE(std::strlen(name), 13u) << name;
    }
}

TEST(InstrumentSetsTest, EachSetHasItsListEntryLabelAndNames) {
    struct Case {
        int set;
        const char* entry;
        const char* label;
        int program;
        const char* name;
    } cases[] = {
        {1, "General MIDI", "General MIDI", 4, "Hony Tonk"},
        {2, "Proteus 1", "Proteus 1", 1, "Stereo Piano"},
        {6, "Roland D110", "Roland D-110", 4, "Honky-Tonk"},
        {8, "Kurzweill K1000", "Kurzweill K1000", 64, "64"},
        {9, "Korg M1", "Korg M1", 128, "128"},
        {12, "Personal 3", "Personal 3", 1, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(InstrumentSetListEntry(c.set), c.entry);
        EXPECT_STREQ(InstrumentSetLabel(c.set), c.label);
        // Set 12 gives a null name, so just its entry and label are compared.
        if (c.name) {
            EXPECT_STREQ(InstrumentName(c.set, c.program), c.name) << c.set;
        }
    }
    EXPECT_EQ(InstrumentSetListEntry(13), nullptr);
    // 0 and 129 lie just outside programs 1 to 128.
    EXPECT_EQ(InstrumentName(1, 0), nullptr);
    EXPECT_EQ(InstrumentName(1, 129), nullptr);
}

TEST(InstrumentSetsTest, SelectingASetPointsTheShownNamesAtItAndAnUnknownSetChangesNothing) {
    ASSERT_TRUE(SelectInstrumentSetNames(3));
    EXPECT_STREQ(CurrentPatchNames[0], "Solo Cello");
    // Refused after set 3 was selected, so the last check can show that selection surviving.
    EXPECT_FALSE(SelectInstrumentSetNames(13));
    EXPECT_FALSE(SelectInstrumentSetNames(0));
    EXPECT_STREQ(CurrentPatchNames[0], "Solo Cello");
}

TEST(InstrumentSetsTest, PersonalListsStartNumberedAndTravelToTheDialogAndBack) {
    SetPersonalPatchNamesDefaults();
    // List 2 is index 1 in the edited copy and set 11 when selected.
    LoadPersonalNames(2);
    EXPECT_STREQ(EditedPersonalNames[1][0], "1");
    EXPECT_STREQ(EditedPersonalNames[1][127], "128");
    ASSERT_TRUE(SelectInstrumentSetNames(11));
    EXPECT_STREQ(CurrentPatchNames[41], "42");

    std::strcpy(EditedPersonalNames[1][41], "Viola da gamba");
    StorePersonalNames(2);
    EXPECT_EQ(GetPersonalPatchName(1, 41), "Viola da gamba");
    // List 1 keeps its default, so storing list 2 must not spill into it.
    EXPECT_EQ(GetPersonalPatchName(0, 41), "42");
    // Set 11 is still selected here, so the shown names must fall back to General MIDI.
    ForgetShownPersonalNames();
    EXPECT_STREQ(CurrentPatchNames[0], "Acou Piano");
}
