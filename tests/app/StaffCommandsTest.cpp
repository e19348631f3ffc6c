// "Portées" of "Ajouter" and of "Supprimer" run from their menu items, their
// dialogs driven through the controls: staves of each arrangement are added
// to every system, chosen staves removed from every system, each command in
// one undoable step; every staff cannot go; Cancel changes nothing.
#include "MarkedPage.h"
#include "StaffDialogShell.h"
#include "dialogs/commands/AggiungiPentagramma.h"
#include "dialogs/commands/RimuoviPentagramma.h"
#include "edit/structure/StaffGroups.h"
#include "midi/DMixer.h"
#include "midi/Mixer.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/StaffCustom.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"

#include <QApplication>
#include <QListWidget>

#include <string>

namespace {

using AInStaffCommandsTest = DAggiungiPentagrammo;
using RInStaffCommandsTest = DRimuoviPentagramma;

class StaffCommandsTest : public StaffDialogShell {
protected:
    static std::vector<std::string> Lines(ui::Dialog& dialog, int list) {
        std::vector<std::string> lines;
        ui::DialogControl control = dialog.Item(list);
        for (int i = 0; i < control.Count(); ++i)
            lines.push_back(control.ItemText(i).toStdString());
        return lines;
    }
    // The names of the groups, and every system holding one entry of each, in
    // the same order; the structural check of the whole document.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (AllStaff* group : Groups())
            names.push_back(std::string(group->GetName()));
        for (System* system : Systems()) {
            std::vector<AllStaff*> groups;
            for (MultiStaff* entry : Children<SystemStaffRel>(system))
                groups.push_back(AllMultiStaffRel::GetAllStaff(entry));
            EXPECT_EQ(groups, Groups());
        }
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        EXPECT_EQ(fault ? std::string(fault) : std::string(), "");
        return names;
    }
    int DocStaves() const {
        int count = 0;
        for (DocStaff* staff : Children<DocumentDocStaffRel>(score))
            count += staff != nullptr;
        return count;
    }
    // The staves of each group's entry in the first system.
    std::vector<int> StavesPerGroup() const {
        std::vector<int> counts;
        for (MultiStaff* entry : Children<SystemStaffRel>(Systems().front())) {
            auto* custom = dynamic_cast<StaffCustom*>(entry);
            counts.push_back(custom ? custom->GetStaffCount() : 1);
        }
        return counts;
    }
    static void Select(ui::Dialog& dialog, std::initializer_list<int> lines) {
        auto* list = static_cast<QListWidget*>(dialog.Item(RInStaffCommandsTest::kStaffList).Widget());
        list->clearSelection();
        for (int line : lines)
            list->item(line)->setSelected(true);
    }
};

TEST_F(StaffCommandsTest, VoiceThenSimpleAddThreeGroupsToEverySystemInOneStep) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<AInStaffCommandsTest>(kCmdAddStaves, [](AInStaffCommandsTest& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Ajout de portées");
        EXPECT_EQ(Lines(dialog, AInStaffCommandsTest::kStaffList),
                  (std::vector<std::string>{"Violon", "Piano"}));
        Click(dialog, AInStaffCommandsTest::kVoice);
        Click(dialog, AInStaffCommandsTest::kSimple);
        EXPECT_EQ(Lines(dialog, AInStaffCommandsTest::kStaffList),
                  (std::vector<std::string>{"Violon", "Piano", "Sans titre", "Sans titre", "Sans titre"}));
        EXPECT_EQ(dynamic_cast<AggiungiPentagramma&>(dialog).GetRequests().size(), 2u);
        KeepPicture(dialog, "AddStavesDialog");
        Click(dialog, ui::kIdOk);
    });
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Violon", "Piano", "Sans titre", "Sans titre", "Sans titre"}));
    EXPECT_EQ(StavesPerGroup(), (std::vector<int>{1, 2, 1, 2, 1}));
    EXPECT_EQ(DocStaves(), 3 + 3 + 1);
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(StaffCommandsTest, EachArrangementAndACustomStaffAreAdded) {
    RunWithDialog<AInStaffCommandsTest>(kCmdAddStaves, [](AInStaffCommandsTest& dialog) {
        Click(dialog, AInStaffCommandsTest::kDouble);
        Click(dialog, AInStaffCommandsTest::kOrgan);
        // The custom numbers keep 1 .. 10 with a beep; an emptied field is left to the confirmation.
        const int beeps = dialog.BeepCount();
        dialog.SetItemText(AInStaffCommandsTest::kLinesField, "");
        EXPECT_EQ(dialog.ItemText(AInStaffCommandsTest::kLinesField), "");
        dialog.SetItemText(AInStaffCommandsTest::kLinesField, "70000");
        EXPECT_EQ(dialog.ItemText(AInStaffCommandsTest::kLinesField), "10");
        EXPECT_EQ(dialog.BeepCount() - beeps, 1);
        dialog.SetItemText(AInStaffCommandsTest::kLinesField, "3");
        dialog.SetItemText(AInStaffCommandsTest::kStavesField, "2");
        Click(dialog, AInStaffCommandsTest::kCustom);
        Click(dialog, ui::kIdOk);
    });
    EXPECT_EQ(StavesPerGroup(), (std::vector<int>{1, 2, 2, 2, 1, 2}));
    EXPECT_EQ(Names().size(), 6u);
}

TEST_F(StaffCommandsTest, OkWithoutAClickAndCancelChangeNothing) {
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<AInStaffCommandsTest>(kCmdAddStaves,
                                        [](AInStaffCommandsTest& dialog) { Click(dialog, ui::kIdOk); });
    RunWithDialog<AInStaffCommandsTest>(kCmdAddStaves, [](AInStaffCommandsTest& dialog) {
        Click(dialog, AInStaffCommandsTest::kSimple);
        Click(dialog, ui::kIdCancel);
    });
    RunWithDialog<RInStaffCommandsTest>(kCmdRemoveStaves, [](RInStaffCommandsTest& dialog) {
        Select(dialog, {0});
        Click(dialog, RInStaffCommandsTest::kRemove);
        Click(dialog, ui::kIdCancel);
    });
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(StaffCommandsTest, ChosenStavesGoFromEverySystemButNotEveryStaff) {
    // Four groups: violin, piano, and two simple staves.
    RunWithDialog<AInStaffCommandsTest>(kCmdAddStaves, [](AInStaffCommandsTest& dialog) {
        Click(dialog, AInStaffCommandsTest::kSimple);
        Click(dialog, AInStaffCommandsTest::kSimple);
        Click(dialog, ui::kIdOk);
    });
    std::vector<AllStaff*> groups = Groups();
    ASSERT_EQ(groups.size(), 4u);
    groups[3]->SetName("Alto");
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<RInStaffCommandsTest>(kCmdRemoveStaves, [&](RInStaffCommandsTest& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Suppression de portées");
        EXPECT_EQ(Lines(dialog, RInStaffCommandsTest::kStaffList),
                  (std::vector<std::string>{"Violon", "Piano", "Sans titre", "Alto"}));
        KeepPicture(dialog, "RemoveStavesDialog");
        Select(dialog, {0, 1, 2, 3});
        Click(dialog, RInStaffCommandsTest::kRemove);
        EXPECT_EQ(messages, std::vector<std::string>{"Impossible de supprimer toutes les portées!"});
        EXPECT_EQ(Lines(dialog, RInStaffCommandsTest::kStaffList).size(), 4u);
        Select(dialog, {0, 2});
        Click(dialog, RInStaffCommandsTest::kRemove);
        EXPECT_EQ(Lines(dialog, RInStaffCommandsTest::kStaffList),
                  (std::vector<std::string>{"Piano", "Alto"}));
        Select(dialog, {0});
        Click(dialog, RInStaffCommandsTest::kRemove);
        // The last one left is refused.
        Select(dialog, {0});
        Click(dialog, RInStaffCommandsTest::kRemove);
        EXPECT_EQ(messages.size(), 2u);
        EXPECT_EQ(dynamic_cast<RimuoviPentagramma&>(dialog).GetRemovalQueue(),
                  (std::vector<AllStaff*>{groups[1], groups[2], groups[0]}));
        Click(dialog, ui::kIdOk);
    });
    EXPECT_EQ(Names(), std::vector<std::string>{"Alto"});
    EXPECT_EQ(DocStaves(), 1);
    EXPECT_EQ(StaffCount(score), 1);
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// The mixer's rows follow the staves: an open mixer is made again for the
// staves a command adds or removes, and stays shown.
TEST_F(StaffCommandsTest, AnOpenMixerFollowsTheStavesAddedAndRemoved) {
    Mixer::Open(view);
    ASSERT_NE(Mixer::Dialog(), nullptr);
    const int rows = Mixer::Dialog()->RowCount();
    RunWithDialog<AInStaffCommandsTest>(kCmdAddStaves, [](AInStaffCommandsTest& dialog) {
        Click(dialog, AInStaffCommandsTest::kSimple);
        Click(dialog, ui::kIdOk);
    });
    QApplication::processEvents();
    ASSERT_NE(Mixer::Dialog(), nullptr);
    EXPECT_TRUE(Mixer::IsVisible());
    EXPECT_GT(Mixer::Dialog()->RowCount(), rows);
    EXPECT_TRUE(Mixer::Dialog()->RowsMatchDocument());
    RunWithDialog<RInStaffCommandsTest>(kCmdRemoveStaves, [](RInStaffCommandsTest& dialog) {
        Select(dialog, {2});
        Click(dialog, RInStaffCommandsTest::kRemove);
        Click(dialog, ui::kIdOk);
    });
    QApplication::processEvents();
    ASSERT_NE(Mixer::Dialog(), nullptr);
    EXPECT_TRUE(Mixer::IsVisible());
    EXPECT_EQ(Mixer::Dialog()->RowCount(), rows);
    EXPECT_TRUE(Mixer::Dialog()->RowsMatchDocument());
    Mixer::Close();
}

// The piano of the duo example goes in its score window, on every one of its
// four pages, leaving a sound score that draws; Undo brings it back.
TEST_F(StaffCommandsTest, ThePianoOfTheDuoExampleGoesInItsWindowAndUndoBringsItBack) {
    document = static_cast<CZunaWinDoc*>(
        app->OpenDocument(QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-four-pages.zun")));
    ASSERT_NE(document, nullptr);
    view = document->ScoreView();
    ASSERT_NE(view, nullptr);
    score = view->WindowZuna::GetDocument();
    const std::vector<AllStaff*> groups = Groups();
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_NE(dynamic_cast<StaffCustom*>(Children<AllMultiStaffRel>(groups[1]).Next()), nullptr);
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<RInStaffCommandsTest>(kCmdRemoveStaves, [](RInStaffCommandsTest& dialog) {
        Select(dialog, {1});
        Click(dialog, RInStaffCommandsTest::kRemove);
        Click(dialog, ui::kIdOk);
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Names().size(), 1u);
    EXPECT_EQ(DocStaves(), 1);
    for (int page = 1; page <= 4; ++page) {
        view->ShowPage(page);
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(Names().size(), 2u);
}

} // namespace
