/*
 * Checks that saving and loading the preferences carries three parts through the settings store
 * unchanged: the block of program settings, the table of personal patch names and the list of font
 * pairs. The tests work on the live global blocks and the font list, and look at the stored values
 * directly through a registry key, so that a save and a load cannot hide each other's errors. A
 * load reports false when something stored was unusable, and then only the damaged part takes its
 * defaults. Tests that write stored values by hand first let a load or a save set up the key.
 */
#include "app/RegistryPreferences.h"

#include "model/structure/preferences/ProgramSettings.h"
#include "platform/registry/RegistryKey.h"
#include "port/FontList.h"
#include "port/FontPair.h"
#include "store/PersonalPatchNames.h"
#include "support/ScopedConfigFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Takes the length explicitly, so NUL bytes inside a block stay in the string and two blocks
// compare byte for byte.
std::string BytesInRegistryPreferencesTest(const void* data, std::size_t size) {
    return std::string(static_cast<const char*>(data), size);
}
std::string SettingsBytes() {
    return BytesInRegistryPreferencesTest(gProgramSettings, kProgramSettingsSize);
}
std::string NameBytes() {
    return BytesInRegistryPreferencesTest(PersonalPatchNames, kPersonalPatchNamesSize);
}
// Resets the live settings as a side effect: whatever was loaded or set before the call is gone
// afterwards.
std::string DefaultSettingsBytes() {
    SetProgramSettingsDefaults();
    return SettingsBytes();
}
std::string DefaultNameBytes() {
    SetPersonalPatchNamesDefaults();
    return NameBytes();
}
// Copies the linked list in its own order, so comparing two results also compares the order of the
// pairs.
Pairs FontPairs() {
    Pairs pairs;
    for (FontPair* pair = FontList::Instance().First(); pair; pair = pair->next)
        pairs.emplace_back(pair->docFontName, pair->sysFontName);
    return pairs;
}
RegistryKey PrefKey() {
    return RegistryKey::ApplicationKey(false).OpenPath({"Settings", "ZunaPref"}, false);
}
// Gives 0xFFFFFFFF when the value is missing, has another type or is not four bytes long, which
// keeps those cases apart from a stored size of 0.
uint32_t StoredFontSize() {
    std::optional<std::string> size = PrefKey().QueryBytes("FontSize", RegistryType::Binary);
    uint32_t value = 0xFFFFFFFF;
    if (size && size->size() == 4) std::memcpy(&value, size->data(), 4);
    return value;
}

class RegistryPreferencesTest : public ::testing::Test {
protected:
    // The font list is one instance shared by the whole process, so pairs left by another test
    // would otherwise show up in this one's saves.
    void SetUp() override { FontList::Instance().Clear(); }
    void TearDown() override { FontList::Instance().Clear(); }

    // A stored state that differs from the defaults in all three parts.
    void SaveNonDefaults() {
        // The load comes first because it overwrites the live state; the changes below would be
        // lost if they were made before it.
        ASSERT_TRUE(LoadPreferences());
        SetPrefShowMargins(0);
        gProgramSettings[46] = -7;
        gProgramSettings[78] = 5;
        SetPersonalPatchName(2, 127, "Piano");
        FontList::Instance().Add("Courier New", "Arial");
        ASSERT_TRUE(SavePreferences());
        // Copied from memory after the save, these are what a later load must restore for the
        // parts left undamaged.
        storedSettings = SettingsBytes();
        storedNames = NameBytes();
    }

    ScopedConfigFolder folder;
    std::string storedSettings;
    std::string storedNames;
};
} // namespace

// An empty store counts as a success: the load returns true and writes the defaults. A single
// value missing from an otherwise filled store is reported as false instead, as the damage cases
// show.
TEST_F(RegistryPreferencesTest, FirstStartWritesTheDefaultsAndTheSecondReadsThemBack) {
    SetPrefStemLength(1);
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(SettingsBytes(), DefaultSettingsBytes());
    // A default name is the program's number counted from 1, starting again in each bank: program
    // 0 gives "1", program 127 gives "128".
    EXPECT_EQ(GetPersonalPatchName(0, 0), "1");
    EXPECT_EQ(GetPersonalPatchName(2, 127), "128");
    EXPECT_EQ(gShowMargins, 1);
    RegistryKey key = PrefKey();
    ASSERT_TRUE(key.IsValid());
    EXPECT_EQ(key.QueryBytes("Preferenze", RegistryType::Binary), DefaultSettingsBytes());
    EXPECT_EQ(key.QueryBytes("Timbri", RegistryType::Binary), DefaultNameBytes());
    EXPECT_EQ(StoredFontSize(), 0u);
    // An empty list is stored as a lone NUL, the list's end mark, while "FontSize" beside it says
    // 0 and not 1.
    EXPECT_EQ(key.QueryBytes("Font", RegistryType::MultiString), std::string(1, '\0'));
    EXPECT_TRUE(RegistryKey::ApplicationKey(false).Open("Recent File List").IsValid());

    SetPrefStemLength(1);
    SetPersonalPatchName(1, 1, "changed");
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(SettingsBytes(), DefaultSettingsBytes());
    EXPECT_EQ(NameBytes(), DefaultNameBytes());
    EXPECT_TRUE(FontPairs().empty());
}

TEST_F(RegistryPreferencesTest, BlocksRoundTripByteExact) {
    ASSERT_TRUE(LoadPreferences());
    // Gives each field its own value across nearly the whole int16_t range: field 0 gets -32000,
    // field 46 gets 6134 and field 78 gets 32662, so a swapped or shifted field shows.
    for (int field = 0; field < kProgramSettingCount; ++field)
        gProgramSettings[field] = static_cast<int16_t>(field * 829 - 32000);
    for (int bank = 0; bank < kPatchBanks; ++bank)
        for (int program = 0; program < kPatchesPerBank; ++program)
            SetPersonalPatchName(
                bank, program, ("\xC9" + std::to_string(bank * 1000 + program) + "-instrument-name").c_str());
    // Taken after the setters have cut the names to their slots, so the expected bytes are those
    // really held in memory.
    const std::string settings = SettingsBytes();
    const std::string names = NameBytes();
    ASSERT_TRUE(SavePreferences());
    EXPECT_EQ(PrefKey().QueryBytes("Preferenze", RegistryType::Binary), settings);
    EXPECT_EQ(PrefKey().QueryBytes("Timbri", RegistryType::Binary), names);

    // Wipes the live blocks, so that the values found after the load can only have come from the
    // store.
    SetProgramSettingsDefaults();
    SetPersonalPatchNamesDefaults();
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(SettingsBytes(), settings);
    EXPECT_EQ(NameBytes(), names);
    EXPECT_EQ(gProgramSettings[46], static_cast<int16_t>(46 * 829 - 32000));
    // The full name has 21 bytes: the byte C9, "1005" and the 16 of "-instrument-name". A slot
    // keeps 19 and a NUL, so the last two letters fall away. The literal is split because the hex
    // escape would otherwise swallow the digits after it.
    EXPECT_EQ(GetPersonalPatchName(1, 5), "\xC9"
                                          "1005-instrument-na");
}

TEST_F(RegistryPreferencesTest, FontPairsRoundTripAsAMultiString) {
    ASSERT_TRUE(LoadPreferences());
    FontList::Instance().Add("Courier New", "Arial");
    ASSERT_TRUE(SavePreferences());
    // Each name carries its NUL and one more ends the list: 11 + 1 + 5 + 1 + 1 = 19 bytes.
    EXPECT_EQ(StoredFontSize(), 19u);
    EXPECT_EQ(PrefKey().QueryBytes("Font", RegistryType::MultiString),
              std::string("Courier New\0Arial\0\0", 19));

    FontList::Instance().Add("Times New Roman", "?");
    FontList::Instance().Add("Brunatelo", "Emmentaler");
    const Pairs pairs = FontPairs();
    ASSERT_TRUE(SavePreferences());
    // The list is still filled when the load runs, so the load must replace the pairs and not
    // append to them.
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(FontPairs(), pairs);
}

TEST_F(RegistryPreferencesTest, AnEmptiedFontListIsSaved) {
    ASSERT_TRUE(LoadPreferences());
    FontList::Instance().Add("Courier New", "Arial");
    ASSERT_TRUE(SavePreferences());
    // The pair saved just before must be overwritten; if a save skipped an empty list, the old
    // pair would come back at the next load.
    FontList::Instance().Clear();
    ASSERT_TRUE(SavePreferences());
    EXPECT_EQ(StoredFontSize(), 0u);
    EXPECT_EQ(PrefKey().QueryBytes("Font", RegistryType::MultiString), std::string(1, '\0'));
    EXPECT_TRUE(LoadPreferences());
    EXPECT_TRUE(FontPairs().empty());
}

namespace {
enum class PartInRegistryPreferencesTest { Settings, Names, Fonts };
// One way to spoil a stored value, and the part expected to fall back because of it. When the
// value is removed, the type and the bytes are not used.
struct Damage {
    const char* what;
    PartInRegistryPreferencesTest part;
    const char* value;
    RegistryType type;
    std::string bytes;
    bool remove = false;        // the value is removed instead of written
    bool sizeFromValue = false; // "FontSize" is set to the written value's size
};

// Fills one slot to its last byte, leaving no room for a NUL; all other slots are empty names.
// Entries count through the banks, so 383 is program 127 of bank 2, the last slot.
std::string Unterminated(std::size_t entry) {
    std::string names(kPersonalPatchNamesSize, '\0');
    names.replace(entry * kPatchNameSize, kPatchNameSize, std::string(kPatchNameSize, 'x'));
    return names;
}
std::string FourBytes(uint32_t value) {
    return BytesInRegistryPreferencesTest(&value, 4);
}
} // namespace

TEST_F(RegistryPreferencesTest, DamagedValuesFallBackToTheirDefaultsAndAreWrittenBackWhole) {
    const std::string longName(256, 'n');
    // Each row spoils a good save. "FontSize" stays at 19 from that save unless a row changes it,
    // so the 20-byte list disagrees with it. The overlong name has its size written to match,
    // which leaves the name's length as the fault.
    const Damage cases[] = {
        {"settings missing", PartInRegistryPreferencesTest::Settings, "Preferenze", RegistryType::Binary, "",
         true},
        {"settings long", PartInRegistryPreferencesTest::Settings, "Preferenze", RegistryType::Binary,
         std::string(160, '\1')},
        {"settings as text", PartInRegistryPreferencesTest::Settings, "Preferenze", RegistryType::String,
         std::string(158, '\1')},
        {"names missing", PartInRegistryPreferencesTest::Names, "Timbri", RegistryType::Binary, "", true},
        {"names long", PartInRegistryPreferencesTest::Names, "Timbri", RegistryType::Binary,
         std::string(7700, '\0')},
        {"name without terminator", PartInRegistryPreferencesTest::Names, "Timbri", RegistryType::Binary,
         Unterminated(383)},
        {"names as a list", PartInRegistryPreferencesTest::Names, "Timbri", RegistryType::MultiString,
         std::string(7680, '\0')},
        {"font size missing", PartInRegistryPreferencesTest::Fonts, "FontSize", RegistryType::Binary, "",
         true},
        {"font size short", PartInRegistryPreferencesTest::Fonts, "FontSize", RegistryType::Binary,
         std::string("\x13\0", 2)},
        {"font size as text", PartInRegistryPreferencesTest::Fonts, "FontSize", RegistryType::String, "19"},
        {"font missing", PartInRegistryPreferencesTest::Fonts, "Font", RegistryType::MultiString, "", true},
        {"font longer than its size", PartInRegistryPreferencesTest::Fonts, "Font", RegistryType::MultiString,
         std::string("Courier New\0Arial\0\0\0", 20)},
        {"font without final NUL", PartInRegistryPreferencesTest::Fonts, "Font", RegistryType::MultiString,
         std::string("Courier New\0Arial\0", 18)},
        {"font name without terminator", PartInRegistryPreferencesTest::Fonts, "Font",
         RegistryType::MultiString, std::string("Courier New\0Arial", 17)},
        {"font pair without system name", PartInRegistryPreferencesTest::Fonts, "Font",
         RegistryType::MultiString, std::string("Courier New\0\0", 13)},
        {"font bytes after the end", PartInRegistryPreferencesTest::Fonts, "Font", RegistryType::MultiString,
         std::string("Courier\0Ari\0\0Q\0", 16)},
        {"font name too long", PartInRegistryPreferencesTest::Fonts, "Font", RegistryType::MultiString,
         longName + '\0' + "A" + '\0' + '\0', false, true},
        {"font as binary", PartInRegistryPreferencesTest::Fonts, "Font", RegistryType::Binary,
         std::string("Courier New\0Arial\0\0", 19)},
    };
    // Taken before the loop, because asking for the defaults inside it would overwrite the state
    // just loaded.
    const std::string defaultSettings = DefaultSettingsBytes();
    const std::string defaultNames = DefaultNameBytes();
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so damage from one row cannot reach the next. The key is
        // declared later and therefore goes before the folder does.
        ScopedConfigFolder own;
        FontList::Instance().Clear();
        SaveNonDefaults();
        RegistryKey key = PrefKey();
        if (c.remove)
            key.RemoveValue(c.value);
        else
            key.Write(c.value, c.type, c.bytes.data(), c.bytes.size());
        if (c.sizeFromValue) key.WriteBinary("FontSize", FourBytes(c.bytes.size()).data(), 4);

        EXPECT_FALSE(LoadPreferences());
        EXPECT_EQ(SettingsBytes(),
                  c.part == PartInRegistryPreferencesTest::Settings ? defaultSettings : storedSettings);
        EXPECT_EQ(NameBytes(), c.part == PartInRegistryPreferencesTest::Names ? defaultNames : storedNames);
        const Pairs stored{{"Courier New", "Arial"}};
        EXPECT_EQ(FontPairs(), c.part == PartInRegistryPreferencesTest::Fonts ? Pairs() : stored);

        // Saving must replace the damaged value with one of the right type and length, or the
        // second load would report false again.
        ASSERT_TRUE(SavePreferences());
        EXPECT_TRUE(LoadPreferences());
    }
}

TEST_F(RegistryPreferencesTest, ShortBlocksKeepTheirWholeFieldsAndDefaultTheRest) {
    ASSERT_TRUE(LoadPreferences());
    const int16_t fields[5] = {0, 0, 250, 15, 15};
    // Eleven bytes hold five whole fields and half of field 5. The stray 7F must be dropped:
    // copied into the low byte of the default 1, it would make 127.
    RegistryKey key = PrefKey();
    key.WriteBinary("Preferenze", std::string(BytesInRegistryPreferencesTest(fields, 10) + '\x7F').data(),
                    11);
    // The first slot is complete: 7 letters and 13 NULs make 20 bytes. "Viola" fills only 5 bytes
    // of the second, so that slot keeps its default "2".
    key.WriteBinary("Timbri", "Violino\0\0\0\0\0\0\0\0\0\0\0\0\0Viola", 25);

    EXPECT_FALSE(LoadPreferences());
    EXPECT_EQ(GetPrefShowMargins(), 0);
    EXPECT_EQ(GetPrefDefaultZoom(), 250);
    EXPECT_EQ(GetPrefMeasuresPerSystem(), 15);
    EXPECT_EQ(GetPrefBarNumbersOn(), 1) << "field 5 is incomplete: default";
    EXPECT_EQ(GetPrefGraphicsPaletteY(), 100);
    // The load also carries the margins setting into this separate global, here the stored 0 in
    // place of the default 1.
    EXPECT_EQ(gShowMargins, 0);
    EXPECT_EQ(GetPersonalPatchName(0, 0), "Violino");
    EXPECT_EQ(GetPersonalPatchName(0, 1), "2");
    ASSERT_TRUE(SavePreferences());
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(GetPrefDefaultZoom(), 250);
}

TEST_F(RegistryPreferencesTest, RecentFileFlagFollowsTheFirstEntry) {
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(gRecentFilesPresent, 0);
    RegistryKey::ApplicationKey(false).Open("Recent File List").WriteString("File1", "/tmp/a.zun");
    // The flag is compared after a fresh load, which has to notice the entry written since the
    // last one.
    ASSERT_TRUE(LoadPreferences());
    EXPECT_EQ(gRecentFilesPresent, 1);
}

TEST_F(RegistryPreferencesTest, UnusableSettingsFolderLeavesTheDefaultsWithoutEndingTheProgram) {
    // Done before the first load, so neither reading nor writing the defaults can succeed; both
    // calls must report false and still return.
    folder.MakeUnusable();
    SetPrefStemLength(1);
    FontList::Instance().Add("Courier New", "Arial");
    EXPECT_FALSE(LoadPreferences());
    EXPECT_EQ(SettingsBytes(), DefaultSettingsBytes());
    EXPECT_EQ(gShowMargins, 1);
    EXPECT_EQ(GetPersonalPatchName(2, 0), "1");
    EXPECT_FALSE(SavePreferences());
}

TEST(PersonalPatchNamesTest, AccessorsStayInsideTheirSlots) {
    // Runs without the fixture, so it sets the shared table to a known state itself.
    SetPersonalPatchNamesDefaults();
    EXPECT_TRUE(SetPersonalPatchName(1, 2, "A name far longer than nineteen bytes"));
    EXPECT_EQ(GetPersonalPatchName(1, 2), "A name far longer t");
    EXPECT_EQ(PersonalPatchNames[1][2][19], '\0');
    EXPECT_EQ(GetPersonalPatchName(1, 3), "4") << "the next slot is untouched";
    // The nearest indexes outside 3 banks of 128 programs. Unchecked, program 128 of bank 0 would
    // land on the first slot of bank 1.
    const int outside[][2] = {{-1, 0}, {3, 0}, {0, -1}, {0, 128}};
    for (const auto& at : outside) {
        EXPECT_FALSE(SetPersonalPatchName(at[0], at[1], "x"));
        EXPECT_EQ(GetPersonalPatchName(at[0], at[1]), "");
    }
}
