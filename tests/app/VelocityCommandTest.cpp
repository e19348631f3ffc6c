// "Changer la vélocité" through the menu: the dialog's choice becomes the
// velocities of the selected notes' note-on events and the document's kept
// choice, in one step that Undo takes back byte for byte.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"

#include "app/DefaultToolbar.h"
#include "dialogs/commands/DValoriDinamica.h"
#include "midi/MIDIUtility.h"
#include "midi/TimelineCheck.h"
#include "model/notes/Chords.h"
#include "model/notes/MarkUp.h"
#include "model/notes/NoteOn.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <string>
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

    // The note-on velocities of the voice's notes on the first staff of the
    // current page, in score order.
    std::vector<int> VoiceVelocities(uint16_t number) {
        std::vector<int> velocities;
        for (System* system : Children<PageSystemRel>(view->GetPage()))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                for (Voice* voice :
                     Children<MeasureStaffVoiceRel>(Children<MeasureMeasureStaffRel>(measure).Next()))
                    if (voice->GetNumber() == number)
                        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                            if (auto* chord = dynamic_cast<Chords*>(symbol))
                                for (GenericNote* note : Children<ChordNoteRel>(chord))
                                    if (NoteOn* on = FindNoteOn(note))
                                        velocities.push_back(on->GetVelocity());
        return velocities;
    }

    QTemporaryDir folder;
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

// Without a mark the command says what it works on, opens no dialog and
// changes nothing, Undo included; with the page marked one value reaches
// every marked note.
TEST_F(VelocityCommandTest, OneValueReachesEveryMarkedNoteAndNothingMarkedIsSaid) {
    const std::vector<uint8_t> bytes = SavedBytes();
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = dynamic_cast<DValoriDinamica*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->OnCancel();
        }
    });
    EXPECT_TRUE(RunCommand(kCmdChangeVelocity));
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(messages,
              std::vector<std::string>{"Sélectionnez une ou plusieurs notes avant de changer leur vélocité"});
    EXPECT_EQ(SavedBytes(), bytes);
    EXPECT_FALSE(view->CanUndo());
    MarkWholePage(*view);
    Confirm([](DValoriDinamica& dialog) {
        ClickItem(dialog, DValoriDinamica::kSingleValue);
        dialog.SetItemText(DValoriDinamica::kValueField, "90");
    });
    const std::vector<int> after = PageVelocities();
    EXPECT_EQ(std::count(after.begin(), after.end(), 90), long(after.size()));
}

// Each voice takes its own crescendo over its own notes, whichever voice the
// tool bar's list shows: in two measures whose first staff holds a voice of
// three quarters in each and a second voice of one quarter in the second
// only, the second voice starts its crescendo at the start value, where the
// first voice stands halfway.
TEST_F(VelocityCommandTest, EachVoiceTakesItsOwnRampWhateverVoiceIsShown) {
    const QString path = folder.filePath("two-voices.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [](ScoreBuilder& score, GraphicPort* port) {
        for (Measure* measure : score.MeasuresOf(0))
            for (int32_t x : {200, 500, 800}) {
                ChordSpec upper;
                upper.x = x;
                score.Chord(port, measure, upper);
            }
        ChordSpec lower;
        lower.x = 200, lower.voice = 2, lower.direction = 0, lower.steps = {1};
        score.Chord(port, score.MeasuresOf(0).at(1), lower);
    }));
    view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    DefaultToolbar* toolbar = DefaultToolbar::Instance();
    ASSERT_NE(toolbar, nullptr);
    const std::vector<uint8_t> opened = SavedBytes();
    for (int shown : {0, 1, 2}) { // all voices, voice 1, voice 2
        SCOPED_TRACE(shown);
        emit toolbar->VoiceCombo()->activated(shown);
        MarkWholePage(*view);
        Confirm([](DValoriDinamica& dialog) {
            ClickItem(dialog, DValoriDinamica::kRamp);
            dialog.SetItemText(DValoriDinamica::kStartField, "40");
            dialog.SetItemText(DValoriDinamica::kEndField, "120");
        });
        const std::vector<int> upper = VoiceVelocities(1);
        ASSERT_EQ(upper.size(), 6u);
        EXPECT_EQ(upper.front(), 40);
        EXPECT_TRUE(std::is_sorted(upper.begin(), upper.end()));
        EXPECT_GE(upper[3], 79) << "halfway at the second measure";
        EXPECT_EQ(VoiceVelocities(2), std::vector<int>{40}) << "the second voice starts its own ramp";
        ASSERT_TRUE(RunCommand(kCmdEditUndo));
        EXPECT_EQ(SavedBytes(), opened);
    }
    emit toolbar->VoiceCombo()->activated(0);
}
