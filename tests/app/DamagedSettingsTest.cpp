// Settings read back from a registry file that was edited by hand or damaged:
// the values that lay out new staves are brought into the ranges of the
// preferences dialog at start-up, so that a staff added afterwards has a
// line spacing a score may hold, and the score saved with it opens again;
// the staff connections are drawn with the brought values from the start.
// A block the program cannot read is replaced by the defaults with a word,
// and kept beside them.
#include "StaffDialogShell.h"
#include "app/RegistryPreferences.h"
#include "dialogs/commands/AggiungiPentagramma.h"
#include "dialogs/options/DPreferenze.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "platform/registry/RegistryKey.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"

#include <optional>
#include <string>

namespace {

using AInDamagedSettingsTest = DAggiungiPentagrammo;

class DamagedSettingsTest : public StaffDialogShell {
protected:
    // A stored block whose staff size and distances no dialog would give.
    void SeedSettings() override {
        SetProgramSettingsDefaults();
        SetPrefStaffSize(0);
        SetPrefStaffDistance(-3000);
        SetPrefDoubleStaffSpacing(-500);
        ASSERT_TRUE(SavePreferences());
        SetProgramSettingsDefaults(); // the program must read them back itself
    }
};

TEST_F(DamagedSettingsTest, AStaffAddedAfterADamagedStartIsSavedAndOpensAgain) {
    RunWithDialog<AInDamagedSettingsTest>(kCmdAddStaves, [](AInDamagedSettingsTest& dialog) {
        Click(dialog, AInDamagedSettingsTest::kSimple);
        Click(dialog, ui::kIdOk);
    });
    {
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }
    for (System* system : Systems()) {
        int count = 0;
        for (MultiStaff* entry : Children<SystemStaffRel>(system))
            count += entry != nullptr;
        EXPECT_EQ(count, 3);
    }
    const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
    EXPECT_EQ(fault ? std::string(fault) : std::string(), "");
    // Saved as a copy, the score opens again in a window of its own.
    const QString copy = folder.filePath("added.zun");
    EXPECT_TRUE(document->DoSave(copy, false));
    EXPECT_NE(app->OpenDocument(copy), nullptr);
    EXPECT_TRUE(messages.empty());
}

// A stored block whose connection spacings and thickness no dialog would give.
class DamagedConnectionSettingsTest : public StaffDialogShell {
protected:
    void SeedSettings() override {
        SetProgramSettingsDefaults();
        SetPrefBracketSpacing(20000);
        SetPrefBraceSpacing(30000);
        SetPrefBracketThickness(-40);
        ASSERT_TRUE(SavePreferences());
        SetProgramSettingsDefaults(); // the program must read them back itself
    }

    // The room each sign of the first system takes beside the staves.
    std::vector<int32_t> SignWidths() const {
        std::vector<int32_t> widths;
        for (Connection* connection : SystemConnectionIterator(Systems().front()))
            widths.push_back(connection->GetWidth(view->GetPort()));
        return widths;
    }
};

TEST_F(DamagedConnectionSettingsTest, SignsAreDrawnWithTheValuesThePreferencesShow) {
    EXPECT_EQ(GetPrefBracketSpacing(), 10000);
    EXPECT_EQ(GetPrefBraceSpacing(), 10000);
    EXPECT_EQ(GetPrefBracketThickness(), 0);
    const std::vector<int32_t> atStart = SignWidths();
    ASSERT_FALSE(atStart.empty());
    // The preferences confirmed as they show, and the score's own change
    // (the double staff's gap) taken back: the page keeps its signs.
    RunWithDialog<DPreferenze>(kCmdPreferences, [](DPreferenze& dialog) { Click(dialog, ui::kIdOk); });
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SignWidths(), atStart);
    EXPECT_EQ(gBracketSpacing, 10000);
    EXPECT_EQ(gBraceSpacing, 10000);
    EXPECT_EQ(gBracketThickness, 0);
}

// A stored settings block the program cannot read (longer than the block):
// the start says so once the frame is up, and the damaged bytes stay beside
// the defaults that the close writes in their place.
class UnreadableSettingsTest : public ShellFixture {
protected:
    void SeedSettings() override {
        SetProgramSettingsDefaults();
        ASSERT_TRUE(SavePreferences());
        ASSERT_TRUE(PrefKey().WriteBinary("Preferenze", damaged.data(), damaged.size()));
    }
    static RegistryKey PrefKey() {
        return RegistryKey::ApplicationKey(false).OpenPath({"Settings", "ZunaPref"}, false);
    }
    const std::string damaged = std::string(kProgramSettingsSize + 2, '\x7F');
};

TEST_F(UnreadableSettingsTest, TheStartSaysSoAndTheDamagedBlockIsKeptBesideTheDefaults) {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages.front().find("endommagés"), std::string::npos) << messages.front();
    EXPECT_EQ(PrefKey().QueryBytes("Preferenze (endommagé)", RegistryType::Binary), damaged);
    frame->close();
    const std::optional<std::string> written = PrefKey().QueryBytes("Preferenze", RegistryType::Binary);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->size(), kProgramSettingsSize);
    EXPECT_EQ(PrefKey().QueryBytes("Preferenze (endommagé)", RegistryType::Binary), damaged);
}

} // namespace
