// "Attributs de portée", opened as the staff lists open it, driven through
// its controls: the group's name, the size of its staves and its distance to
// the staff below change in one undoable step, optionally for every staff;
// out-of-bounds numbers keep the dialog open with a message; Cancel changes
// nothing.
#include "MarkedPage.h"
#include "StaffDialogShell.h"
#include "app/TaskStaff.h"
#include "dialogs/commands/NomiSize.h"
#include "model/structure/preferences/StaffPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "resources/CommandIds.h"

#include <string>

namespace {

// Drives the staff attributes dialog through its controls, against the score that the base fixture
// provides. Tests take SavedBytes before a change, edit through Open, read the groups, systems and
// preference record, and then compare the bytes again after Undo or Cancel, so anything the
// command leaves behind in the saved score shows up as a difference.
class StaffAttributesCommandTest : public StaffDialogShell {
protected:
    // Opens the dialog on the group as the staff settings dialog does.
    bool Open(AllStaff* group, const std::function<void(DNomiSize&)>& action) {
        // The first lambda runs the dialog and stores the command's result here, while the action
        // drives the controls. Each action passed in ends with a click that closes the dialog,
        // either OK with acceptable values or Cancel.
        bool confirmed = false;
        // The group has to be set first, because OpenStaffAttributesDialog takes no group and
        // works on the one held in this context.
        TaskStaff::SetStaffDialogContext(score, view, group);
        WithDialog<DNomiSize>([&] { confirmed = TaskStaff::OpenStaffAttributesDialog(false); }, action);
        return confirmed;
    }
    // The line spacing of every entry of the group, system by system.
    static std::vector<int32_t> Sizes(AllStaff* group) {
        std::vector<int32_t> sizes;
        for (MultiStaff* entry : Children<AllMultiStaffRel>(group))
            sizes.push_back(entry->GetLineSpace());
        return sizes;
    }
    // The record is looked up from the score at each call, so a check made after a command or an
    // Undo reads the current state and not a kept pointer.
    StaffPref* Record() { return DocumentPreferencesRel::Get<StaffPref>(score); }
};

TEST_F(StaffAttributesCommandTest, NameSizeAndDistanceOfOneGroupAreOneUndoableStep) {
    const std::vector<AllStaff*> groups = Groups();
    ASSERT_EQ(groups.size(), 2u);
    AllStaff* violin = groups[0];
    AllStaff* piano = groups[1];
    const std::vector<int32_t> pianoSizes = Sizes(piano);
    const std::vector<uint8_t> before = SavedBytes();
    // Next() yields the system's first entry, the violin's, so this is the bottom edge of the
    // upper staff before its size changes.
    const int32_t pianoTop = Children<SystemStaffRel>(Systems()[0]).Next()->GetBottom();
    const bool confirmed = Open(violin, [&](DNomiSize& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Attributs de portée");
        EXPECT_EQ(dialog.ItemText(DNomiSize::kNameField).toStdString(), std::string(violin->GetName()));
        EXPECT_EQ(dialog.ItemInt(DNomiSize::kSizeField), Sizes(violin).front());
        EXPECT_EQ(dialog.ItemInt(DNomiSize::kDistanceField), violin->GetLowerDistance());
        EXPECT_FALSE(dialog.IsItemChecked(DNomiSize::kSameSize));
        EXPECT_FALSE(dialog.IsItemChecked(DNomiSize::kSameDistance));
        KeepPicture(dialog, "StaffAttributesDialog");
        dialog.SetItemText(DNomiSize::kNameField, QStringLiteral("Alto é"));
        dialog.SetItemText(DNomiSize::kSizeField, "150");
        dialog.SetItemText(DNomiSize::kDistanceField, "900");
        // The cast to a reference throws if the dialog does not implement NomiSize. These getters
        // are read before OK, so they must already follow the text typed in the fields.
        auto& facade = dynamic_cast<NomiSize&>(dialog);
        EXPECT_EQ(facade.GetStaffSize(), 150);
        EXPECT_EQ(facade.GetDistance(), 900);
        // The typed é is expected as the single byte E9, not as the two bytes of UTF-8, both here
        // and in the stored group name.
        EXPECT_EQ(std::string(facade.GetInstrumentName()), "Alto \xE9");
        Click(dialog, ui::kIdOk);
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(std::string(violin->GetName()), "Alto \xE9");
    for (int32_t size : Sizes(violin))
        EXPECT_EQ(size, 150);
    EXPECT_EQ(Sizes(piano), pianoSizes);
    EXPECT_EQ(violin->GetLowerDistance(), 900);
    // The piano stands the new distance below the violin's bigger staff.
    MultiStaff* violinEntry = Children<SystemStaffRel>(Systems()[0]).Next();
    EXPECT_NE(violinEntry->GetBottom(), pianoTop);
    // The box was left unticked, so confirming must record 0 and the piano's sizes must stay as
    // they were.
    EXPECT_EQ(Record()->GetSameSize(), 0);
    EXPECT_TRUE(messages.empty());

    // Name, size and distance all changed above, and a single Undo must bring back identical
    // bytes. If the command recorded more than one step, this comparison would fail.
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(StaffAttributesCommandTest, SizeAndDistanceOutOfBoundsKeepTheDialogOpen) {
    AllStaff* violin = Groups()[0];
    const bool confirmed = Open(violin, [&](DNomiSize& dialog) {
        // The refused rows sit just past the limits (9 and 1001 for the size, 10001 for the
        // distance) or leave one field empty. The accepted row uses the limits themselves, 10 and
        // 10000, and must stay last because it closes the dialog the loop is still driving.
        const struct {
            const char* size;
            const char* distance;
            bool refused;
        } cases[] = {{"9", "500", true},    {"1001", "500", true}, {"100", "10001", true},
                     {"", "500", true},     {"100", "", true}, // an emptied distance is no distance
                     {"10", "10000", false}};
        for (const auto& c : cases) {
            // Messages pile up over the rows, so each row counts only those added since this
            // point: one for a refusal, none for the accepted row.
            const size_t shown = messages.size();
            dialog.SetItemText(DNomiSize::kSizeField, c.size);
            dialog.SetItemText(DNomiSize::kDistanceField, c.distance);
            Click(dialog, ui::kIdOk);
            EXPECT_EQ(messages.size() - shown, c.refused ? 1u : 0u) << c.size << " " << c.distance;
            EXPECT_EQ(dialog.isVisible(), c.refused) << c.size << " " << c.distance;
        }
    });
    EXPECT_TRUE(confirmed);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(),
              "La taille de la portée doit être comprise entre 10 et 1000 et la distance à la "
              "portée inférieure doit être inférieure à 10000!");
    EXPECT_EQ(Sizes(violin).front(), 10);
    EXPECT_EQ(violin->GetLowerDistance(), 10000);
}

TEST_F(StaffAttributesCommandTest, SameSizeReachesEveryStaffAndTheChoicesAreKept) {
    // The piano is the edited group, so a violin at 150 afterwards proves that the ticked box
    // carried the size to the other group.
    AllStaff* piano = Groups()[1];
    EXPECT_TRUE(Open(piano, [&](DNomiSize& dialog) {
        dialog.SetItemText(DNomiSize::kSizeField, "150");
        Click(dialog, DNomiSize::kSameSize);
        Click(dialog, DNomiSize::kSameDistance);
        Click(dialog, ui::kIdOk);
    }));
    for (AllStaff* group : Groups())
        for (int32_t size : Sizes(group))
            EXPECT_EQ(size, 150);
    EXPECT_EQ(Record()->GetSameSize(), 1);
    EXPECT_EQ(Record()->GetSameDistance(), 1);
    // The boxes open as they were confirmed last; an empty name is taken.
    EXPECT_TRUE(Open(piano, [&](DNomiSize& dialog) {
        EXPECT_TRUE(dialog.IsItemChecked(DNomiSize::kSameSize));
        EXPECT_TRUE(dialog.IsItemChecked(DNomiSize::kSameDistance));
        dialog.SetItemText(DNomiSize::kNameField, "");
        Click(dialog, ui::kIdOk);
    }));
    EXPECT_EQ(std::string(piano->GetName()), "");
}

// Either box ticked alone: the other value still reaches the edited group,
// and every system stacks its staves again, each the distance of its group
// below the staff above.
TEST_F(StaffAttributesCommandTest, EachBoxAloneKeepsTheOtherValueForTheGroupAndRestacksTheStaves) {
    // The first round ticks only the size box, so the piano takes 150 and keeps its distance; the
    // second ticks only the distance box, so it keeps its sizes and takes 900.
    const struct { bool sameSize, sameDistance; } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sameSize) + " " + std::to_string(c.sameDistance));
        AllStaff* violin = Groups()[0];
        AllStaff* piano = Groups()[1];
        const std::vector<int32_t> pianoSizes = Sizes(piano);
        const int32_t pianoDistance = piano->GetLowerDistance();
        const std::vector<uint8_t> before = SavedBytes();
        EXPECT_TRUE(Open(violin, [&](DNomiSize& dialog) {
            dialog.SetItemText(DNomiSize::kSizeField, "150");
            dialog.SetItemText(DNomiSize::kDistanceField, "900");
            // A click toggles the box, so both must open unticked in each round. The Undo closing
            // the first round matters here: with the size box still ticked from it, the second
            // round would resize the piano too.
            if (c.sameSize) Click(dialog, DNomiSize::kSameSize);
            if (c.sameDistance) Click(dialog, DNomiSize::kSameDistance);
            Click(dialog, ui::kIdOk);
        }));
        // The parentheses build one 150 per piano entry; braces would build a two-element vector.
        // The piano's count serves for the violin because each system holds one entry of either
        // group.
        EXPECT_EQ(Sizes(violin), std::vector<int32_t>(pianoSizes.size(), 150));
        EXPECT_EQ(Sizes(piano), c.sameSize ? std::vector<int32_t>(pianoSizes.size(), 150) : pianoSizes);
        EXPECT_EQ(violin->GetLowerDistance(), 900);
        EXPECT_EQ(piano->GetLowerDistance(), c.sameDistance ? 900 : pianoDistance);
        for (System* system : Systems()) {
            MultiStaff* upper = Children<SystemStaffRel>(system).Next();
            // Previous() yields the system's last entry. The check that it differs from the first
            // keeps a system with a single staff from being compared with itself.
            MultiStaff* lower = Children<SystemStaffRel>(system).Previous();
            ASSERT_NE(upper, lower);
            EXPECT_EQ(lower->GetTop(), upper->GetBottom() + 900);
            // The system's height equals the bottom of its last entry, so a restack that moved the
            // staves without updating the height would fail here.
            EXPECT_EQ(system->GetHeight(), lower->GetBottom());
        }
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), before);
    }
}

// A double staff whose size changes keeps the gap between its two staves:
// the lower one moves with the upper one's new height instead of lying
// across it.
TEST_F(StaffAttributesCommandTest, ADoubleStaffKeepsTheGapBetweenItsStavesAtANewSize) {
    AllStaff* piano = Groups()[1];
    // Measures afresh at each call the space between neighbouring staves inside each piano entry:
    // the lower top minus the upper top minus the upper height. With tops 0 and 700 and a height
    // of 400, the gap is 300. An entry that is not a StaffCustom adds nothing.
    const auto gaps = [piano] {
        std::vector<int32_t> all;
        for (MultiStaff* entry : Children<AllMultiStaffRel>(piano)) {
            std::vector<StaffBot*> staves;
            if (auto* custom = dynamic_cast<StaffCustom*>(entry))
                for (StaffBot* staff : Children<StaffCustomStaffBotRel>(custom))
                    staves.push_back(staff);
            for (size_t i = 1; i < staves.size(); ++i)
                all.push_back(staves[i]->GetTop() - staves[i - 1]->GetTop() - staves[i - 1]->GetHeight());
        }
        return all;
    };
    const std::vector<int32_t> before = gaps();
    // One gap per system is required, since two empty lists would compare equal and the test would
    // pass without measuring anything.
    ASSERT_EQ(before.size(), Systems().size());
    const std::vector<uint8_t> bytes = SavedBytes();
    for (const char* size : {"300", "40"}) {
        EXPECT_TRUE(Open(piano, [&](DNomiSize& dialog) {
            dialog.SetItemText(DNomiSize::kSizeField, size);
            Click(dialog, ui::kIdOk);
        }));
        EXPECT_EQ(gaps(), before) << size;
        for (System* system : Systems())
            EXPECT_EQ(system->GetHeight(), Children<SystemStaffRel>(system).Previous()->GetBottom()) << size;
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), bytes) << size;
    }
}

TEST_F(StaffAttributesCommandTest, CancelChangesNothing) {
    const std::vector<uint8_t> before = SavedBytes();
    EXPECT_FALSE(Open(Groups()[0], [&](DNomiSize& dialog) {
        dialog.SetItemText(DNomiSize::kNameField, "X");
        dialog.SetItemText(DNomiSize::kSizeField, "300");
        // The ticked box is part of the check: Cancel must drop it along with the field texts,
        // leaving the recorded choice at 0.
        Click(dialog, DNomiSize::kSameSize);
        Click(dialog, ui::kIdCancel);
    }));
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(Record()->GetSameSize(), 0);
    // Without a group nothing opens.
    TaskStaff::SetStaffDialogContext(score, view, nullptr);
    // Called directly, without WithDialog, because with a null group the call must return false
    // before any dialog appears that would need driving.
    EXPECT_FALSE(TaskStaff::OpenStaffAttributesDialog(false));
}

TEST_F(StaffAttributesCommandTest, ValuesOfTheCallersComeBackConfirmedAndTheScoreStays) {
    const std::vector<uint8_t> before = SavedBytes();
    // The struct carries the values both ways: it fills the controls and receives them back on OK.
    // The last member, 1, is sameDistance, which is why that box opens ticked.
    NomiSizeValues values{"Cor", 120, 600, 0, 1};
    bool confirmed = false;
    WithDialog<DNomiSize>([&] { confirmed = TaskStaff::AskStaffAttributes(values); },
                          [](DNomiSize& dialog) {
                              EXPECT_EQ(dialog.ItemText(DNomiSize::kNameField), "Cor");
                              EXPECT_EQ(dialog.ItemText(DNomiSize::kSizeField), "120");
                              EXPECT_TRUE(dialog.IsItemChecked(DNomiSize::kSameDistance));
                              dialog.SetItemText(DNomiSize::kNameField, "Cor anglais");
                              dialog.SetItemText(DNomiSize::kDistanceField, "700");
                              Click(dialog, ui::kIdOk);
                          });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(values.name, "Cor anglais");
    // The size field was never touched, so 120 must come back unchanged beside the edited name and
    // distance.
    EXPECT_EQ(values.size, 120);
    EXPECT_EQ(values.distance, 700);
    EXPECT_EQ(values.sameDistance, 1);
    EXPECT_EQ(SavedBytes(), before);
    // The flag is still true from the first run, so finding it false afterwards shows that Cancel
    // itself was reported.
    WithDialog<DNomiSize>([&] { confirmed = TaskStaff::AskStaffAttributes(values); },
                          [](DNomiSize& dialog) { Click(dialog, ui::kIdCancel); });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(values.name, "Cor anglais");
}

} // namespace
