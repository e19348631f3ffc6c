// "Portées" of "Ajouter" and of "Supprimer" run from their menu items, their
// dialogs driven through the controls: staves of each arrangement are added
// to every system, chosen staves removed from every system, each command in
// one undoable step; every staff cannot go; Cancel changes nothing. Removing
// the soloed staff ends the solo mode, which follows the staves.
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "StaffDialogShell.h"
#include "dialogs/commands/AggiungiPentagramma.h"
#include "dialogs/commands/RimuoviPentagramma.h"
#include "edit/structure/StaffGroups.h"
#include "edit/structure/SystemGeometry.h"
#include "midi/DMixer.h"
#include "midi/Mixer.h"
#include "midi/ZunaPlay.h"
#include "model/notes/SoundPort.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/SoloMode.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "model/structure/staves/StaffCustom.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using AInStaffCommandsTest = DAggiungiPentagrammo;
using RInStaffCommandsTest = DRimuoviPentagramma;

// A port that counts the notes struck on it.
class StrikeCountingPort : public SoundPort {
public:
    void SendNote(int16_t, uint8_t, uint8_t, uint8_t velocity) override { strikes += velocity != 0; }
    int strikes = 0;
};

// The notes the player strikes over the whole score, clock tick by tick.
int StrikesOfPlayback(Document* document) {
    constexpr int32_t kLastTick = 2'000'000;
    StrikeCountingPort port;
    ZunaPlay player;
    player.Prepare(document, &port, nullptr, ZunaPlay::kResolution);
    player.Start(0);
    for (int32_t time = 1; time < kLastTick && !player.Finished(); ++time)
        player.Tick(time);
    EXPECT_TRUE(player.Finished());
    return port.strikes;
}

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
    // The channels the violin and the piano use.
    std::set<int> used;
    for (DocStaff* staff : Children<DocumentDocStaffRel>(score))
        for (int slot = 1; slot <= DocStaff::kSlotCount; ++slot)
            used.insert(staff->GetChannel(slot));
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
    // The three new instruments (a voice, a piano and a staff) take the first
    // channels the score leaves free, the percussion's left out, in order.
    std::vector<int> free;
    for (int channel = 1; channel <= 16 && free.size() < 3; ++channel)
        if (channel != 10 && !used.count(channel)) free.push_back(channel);
    std::vector<int> added;
    for (DocStaff* staff : Children<DocumentDocStaffRel>(score))
        added.push_back(staff->GetChannel(1));
    ASSERT_EQ(added.size(), 7u);
    EXPECT_EQ(std::vector<int>(added.begin() + 3, added.end()),
              (std::vector<int>{free[0], free[1], free[1], free[2]}));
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

// Custom staves of fewer than five lines, more of them than a page holds:
// the staves are spread over the page, each standing in the middle of a
// five-line staff's room, and every system reaches down to the last line of
// its last staff, so that nothing of it hangs below the height the page
// deals it.
TEST_F(StaffCommandsTest, CustomStavesOfFewLinesEndTheirSystemAtTheirLastLine) {
    RunWithDialog<AInStaffCommandsTest>(kCmdAddStaves, [](AInStaffCommandsTest& dialog) {
        dialog.SetItemText(AInStaffCommandsTest::kLinesField, "3");
        dialog.SetItemText(AInStaffCommandsTest::kStavesField, "30");
        Click(dialog, AInStaffCommandsTest::kCustom);
        Click(dialog, ui::kIdOk);
    });
    for (System* system : Systems()) {
        int32_t lowest = 0;
        for (Staff* staff : SystemStaffIterator(system))
            lowest = std::max(lowest, staff->GetBottom());
        EXPECT_EQ(system->GetHeight(), lowest) << "system at " << system->GetTop();
        EXPECT_LE(system->GetHeight(), UsablePageHeight(PageSystemRel::GetPage(system)));
    }
}

// A page of four systems given staves that its systems' shares cannot hold:
// the staves keep their distances and the systems that no longer fit go on
// to new pages, as they do when a staff grows, rather than run over each
// other and off the paper; each stands under the one above, as high as its
// last staff reaches, and Undo takes the new pages back.
class FourSystemsStaffAdditionTest : public StaffCommandsTest,
                                     public ::testing::WithParamInterface<const char*> {
protected:
    int SystemsPerPage() const override { return 4; }
};

TEST_P(FourSystemsStaffAdditionTest, SystemsThatNoLongerFitGoOnToNewPages) {
    const std::vector<uint8_t> before = SavedBytes();
    const std::string added = GetParam();
    if (added == "custom") {
        RunWithDialog<AInStaffCommandsTest>(kCmdAddStaves, [](AInStaffCommandsTest& dialog) {
            dialog.SetItemText(AInStaffCommandsTest::kLinesField, "10");
            dialog.SetItemText(AInStaffCommandsTest::kStavesField, "10");
            Click(dialog, AInStaffCommandsTest::kCustom);
            Click(dialog, ui::kIdOk);
        });
    } else {
        RunWithDialog<AInStaffCommandsTest>(kCmdAddStaves, [](AInStaffCommandsTest& dialog) {
            Click(dialog, AInStaffCommandsTest::kVoice);
            Click(dialog, AInStaffCommandsTest::kOrgan);
            Click(dialog, AInStaffCommandsTest::kOrgan);
            Click(dialog, ui::kIdOk);
        });
    }
    EXPECT_GT(score->GetPageCount(), 1) << "the systems that no longer fit went on to a new page";
    EXPECT_EQ(Systems().size(), 4u);
    for (Page* page : Children<DocumentPageRel>(score)) {
        int32_t above = page->GetTopMargin();
        for (System* system : Children<PageSystemRel>(page)) {
            EXPECT_GE(system->GetTop(), above) << "page " << page->GetNumber();
            int32_t lowest = 0;
            for (Staff* staff : SystemStaffIterator(system)) {
                EXPECT_TRUE(lowest == 0 || staff->GetTop() > lowest)
                    << "a staff at " << staff->GetTop() << " touches the one above, page "
                    << page->GetNumber();
                lowest = std::max(lowest, staff->GetBottom());
            }
            EXPECT_EQ(system->GetHeight(), lowest) << "page " << page->GetNumber();
            above = system->GetTop() + system->GetHeight();
            EXPECT_LE(above, Document::_pageHeight - page->GetBottomMargin()) << "page " << page->GetNumber();
        }
    }
    EXPECT_EQ(ScoreReadingFaults(*view, added + ": ", page_reading::PageLayout::kUserSet),
              std::vector<std::string>{});
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

INSTANTIATE_TEST_SUITE_P(Staves, FourSystemsStaffAdditionTest, ::testing::Values("voiceOrganOrgan", "custom"),
                         [](const auto& info) { return std::string(info.param); });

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

// A quarter on every staff of every measure, so that each staff is heard.
class SoloedStaffRemovalTest : public StaffCommandsTest {
protected:
    void Change(ScoreBuilder& built, GraphicPort* port) override {
        for (size_t system = 0; system < built.Systems().size(); ++system)
            for (Measure* measure : built.MeasuresOf(int(system)))
                for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                    built.Chord(port, measure, ChordSpec{.docStaff = staff});
    }
};

// The solo mode follows the staves: with the soloed violin removed, no staff
// is soloed and the piano plays, in the window, after Undo and Redo and in
// the file saved so; the mixer shows what the player does. A file written
// with the mode left on and no soloed staff opens playing.
TEST_F(SoloedStaffRemovalTest, RemovingTheSoloedStaffLeavesSoloModeAndTheScorePlays) {
    const int everyStrike = StrikesOfPlayback(score);
    Mixer::Open(view);
    ASSERT_NE(Mixer::Dialog(), nullptr);
    Mixer::Dialog()->Row(0)->_soloBox->click();
    ASSERT_EQ(score->GetSoloFlag(), 1);
    const int violinStrikes = StrikesOfPlayback(score);
    ASSERT_GT(violinStrikes, 0);
    ASSERT_LT(violinStrikes, everyStrike);
    const auto expectPianoPlays = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(score->GetSoloFlag(), SoloMode::OfStaves(score) ? 1 : 0);
        EXPECT_EQ(score->GetSoloFlag(), 0);
        EXPECT_EQ(StrikesOfPlayback(score), everyStrike - violinStrikes);
    };
    RunWithDialog<RInStaffCommandsTest>(kCmdRemoveStaves, [](RInStaffCommandsTest& dialog) {
        Select(dialog, {0});
        Click(dialog, RInStaffCommandsTest::kRemove);
        Click(dialog, ui::kIdOk);
    });
    expectPianoPlays("after the removal");
    QApplication::processEvents();
    ASSERT_NE(Mixer::Dialog(), nullptr);
    ASSERT_EQ(Mixer::Dialog()->RowCount(), 1);
    EXPECT_TRUE(Mixer::Dialog()->Row(0)->_on->isEnabled());
    EXPECT_TRUE(Mixer::Dialog()->Row(0)->_on->isChecked());
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(score->GetSoloFlag(), 1);
    EXPECT_EQ(StrikesOfPlayback(score), violinStrikes);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    expectPianoPlays("after Undo and Redo");
    Mixer::Close();

    // Saved under the name and opened again in a window of its own.
    const auto saveAndReopen = [&](const char* name) {
        const QString path = folder.filePath(name);
        ASSERT_TRUE(document->DoSave(path, false));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        score = view->WindowZuna::GetDocument();
    };
    saveAndReopen("piano.zun");
    expectPianoPlays("reopened");

    // Written with the mode on over staves none of which is soloed.
    MemoryManager::Instance()->BeginEdit();
    score->SetSoloFlag(1);
    MemoryManager::Instance()->EndEdit();
    saveAndReopen("stale-solo.zun");
    expectPianoPlays("a file written with the mode left on");
    EXPECT_FALSE(view->CanUndo());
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
