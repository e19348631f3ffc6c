// Settings read back from a registry file that was edited by hand or damaged:
// the values that lay out new staves are brought into the ranges of the
// preferences dialog at start-up, so that a staff added afterwards has a
// line spacing a score may hold, and the score saved with it opens again.
#include "StaffDialogShell.h"
#include "app/RegistryPreferences.h"
#include "dialogs/commands/AggiungiPentagramma.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/staves/MultiStaff.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"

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

} // namespace
