// "Changer la vélocité" through the menu: the dialog's choice becomes the
// velocities of the selected notes' note-on events and the document's kept
// choice, in one step that Undo takes back byte for byte.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"

#include "app/DefaultToolbar.h"
#include "dialogs/commands/DValoriDinamica.h"
#include "midi/TimelineCheck.h"
#include "model/notes/MarkUp.h"
#include "model/notes/NoteOn.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"

#include <QComboBox>

#include <algorithm>
#include <vector>

namespace {

class VelocityCommandTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
        ASSERT_NE(view, nullptr);
        document = view->WindowZuna::GetDocument();
        // The example was written without sound events: they are made as the editor makes them.
        MemoryManager::Instance()->BeginEdit();
        TimelineCheck::Rebuild(document);
        MemoryManager::Instance()->EndEdit();
        view->ClearUndo();
    }
    // The note-on velocities of the current page's measures, in time order.
    std::vector<int> PageVelocities() {
        std::vector<int> velocities;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (TimeElement* element : Children<MeasureTimeElementRel>(measure))
                    if (auto* mark = dynamic_cast<MarkUp*>(element))
                        for (SoundEvent* event : Children<MarkUpSoundEventRel>(mark))
                            if (auto* on = dynamic_cast<NoteOn*>(event))
                                velocities.push_back(on->GetVelocity());
        return velocities;
    }
    // Runs the command and confirms the dialog after the action.
    void Confirm(const std::function<void(DValoriDinamica&)>& action) {
        EXPECT_TRUE(DriveModalDialog<DValoriDinamica>([&] { EXPECT_TRUE(RunCommand(kCmdChangeVelocity)); },
                                                      [&](DValoriDinamica& dialog) {
                                                          action(dialog);
                                                          dialog.OnOK();
                                                      }));
    }

    CZunaWinView* view = nullptr;
    Document* document = nullptr;
};

} // namespace

TEST_F(VelocityCommandTest, ACrescendoOverTheMarkedPageIsOneStep) {
    MarkWholePage(*view);
    const std::vector<int> before = PageVelocities();
    ASSERT_FALSE(before.empty());
    const std::vector<uint8_t> bytes = SavedBytes();
    Confirm([](DValoriDinamica& dialog) {
        ClickItem(dialog, DValoriDinamica::kRamp);
        dialog.SetItemText(DValoriDinamica::kStartField, "40");
        dialog.SetItemText(DValoriDinamica::kEndField, "120");
    });
    const std::vector<int> after = PageVelocities();
    EXPECT_EQ(after.front(), 40);
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
    EXPECT_LT(after.back(), 120);
    EXPECT_GT(after.back(), 100);
    const auto* notes = DocumentPreferencesRel::Get<NotePref>(document);
    EXPECT_EQ(notes->GetVelocityMode(), DValoriDinamica::kStoredRamp);
    EXPECT_EQ(notes->GetVelocityStart(), 40);
    EXPECT_EQ(notes->GetVelocityEnd(), 120);

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(PageVelocities(), before);
    EXPECT_EQ(SavedBytes(), bytes);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(PageVelocities(), after);
}

TEST_F(VelocityCommandTest, OneValueReachesEveryMarkedNoteAndNothingWithoutAMark) {
    const std::vector<int> before = PageVelocities();
    Confirm([](DValoriDinamica& dialog) {
        ClickItem(dialog, DValoriDinamica::kSingleValue);
        dialog.SetItemText(DValoriDinamica::kValueField, "90");
    });
    EXPECT_EQ(PageVelocities(), before);
    MarkWholePage(*view);
    Confirm([](DValoriDinamica& dialog) { EXPECT_EQ(dialog.ItemText(DValoriDinamica::kValueField), "90"); });
    const std::vector<int> after = PageVelocities();
    EXPECT_EQ(std::count(after.begin(), after.end(), 90), long(after.size()));
}

TEST_F(VelocityCommandTest, WithTheVoiceFilterOnOneVoiceOnlyThatVoicesNotesChange) {
    DefaultToolbar* toolbar = DefaultToolbar::Instance();
    ASSERT_NE(toolbar, nullptr);
    // Every note of the minuet is in voice 1: with the filter on voice 2 the
    // marked notes keep their velocities, with voice 1 they all take the value.
    const std::vector<int> before = PageVelocities();
    ASSERT_EQ(std::count(before.begin(), before.end(), 90), 0);
    const struct {
        int filter;
        bool changes;
    } cases[] = {{2, false}, {1, true}};
    for (const auto& c : cases) {
        emit toolbar->VoiceCombo()->activated(c.filter);
        MarkWholePage(*view);
        Confirm([](DValoriDinamica& dialog) {
            ClickItem(dialog, DValoriDinamica::kSingleValue);
            dialog.SetItemText(DValoriDinamica::kValueField, "90");
        });
        const std::vector<int> after = PageVelocities();
        if (c.changes)
            EXPECT_EQ(std::count(after.begin(), after.end(), 90), long(after.size())) << c.filter;
        else
            EXPECT_EQ(after, before) << c.filter;
    }
    emit toolbar->VoiceCombo()->activated(0);
}
