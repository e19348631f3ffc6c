// The dialogs that edit stored settings of the score or its staves open on
// what the document holds, through the started program, over a few states
// and the commands that change those settings: "Configuration des
// dynamiques" shows the twelve stored velocities, "Configuration de portées"
// a line for each staff group of the first page's last system with its name,
// and the mixer ("Table de mixage"), which stays open over the steps, shows
// each row's play, solo and record switches and the shown slot's volume, pan,
// channel and transposition as its staff record holds them. Each dialog is
// cancelled once read. A dialog that shows a value changed behind its back,
// or a mixer switch that its staff does not hold, is a fault.
#include "EngravedScore.h"
#include "ModalDialog.h"
#include "ShellFixture.h"

#include "dialogs/commands/DSettaggiPentagramma.h"
#include "dialogs/options/DValoriDinamiche.h"
#include "midi/DMixer.h"
#include "midi/Mixer.h"
#include "midi/MixerRow.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "platform/gdi/Windows1252.h"
#include "resources/CommandIds.h"
#include "store/CurrentPoolScope.h"
#include "store/MemoryManager.h"
#include "support/AttachedSymbolsScore.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// The name the staff list shows for a group without one.
const char* const kUntitled = "Sans titre";
// The dynamics entry changed by the steps, and by how much.
constexpr int kChangedEntry = 8;
constexpr int kValueShift = 5;
// The mixer row whose solo switch the steps click.
constexpr int kSoloedRow = 1;

class OpenedDialogValuesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override {
        Mixer::Close();
        ShellFixture::TearDown();
    }

    CZunaWinView* OpenAttachedSymbolsScore() {
        const QString path = folder.filePath("attached.zun");
        if (!WriteAttachedSymbolsScore(path)) return nullptr;
        CZunaWinView* view = OpenShownScore(path);
        if (view) SpaceEveryMeasure(*app, *view);
        return view;
    }

    Document* TheDocument() const { return view->WindowZuna::GetDocument(); }

    // What every dialog shows that the document does not hold, each fault led
    // by `when`. `behind` runs while the modal dialogs show, before they are read.
    std::vector<std::string> Faults(const std::string& when, const std::function<void()>& behind = {}) {
        std::vector<std::string> faults;
        for (const std::string& fault : DynamicsFaults(behind))
            faults.push_back(when + ", \"Configuration des dynamiques\": " + fault);
        for (const std::string& fault : StaffListFaults(behind))
            faults.push_back(when + ", \"Configuration de portées\": " + fault);
        for (const std::string& fault : MixerFaults())
            faults.push_back(when + ", \"Table de mixage\": " + fault);
        return faults;
    }

    std::vector<std::string> DynamicsFaults(const std::function<void()>& behind) {
        std::vector<std::string> faults;
        const bool ran = DriveModalDialog<DValoriDinamiche>(
            [&] { RunCommand(kCmdDynamicsOptions); },
            [&](DValoriDinamiche& dialog) {
                if (behind) behind();
                CurrentPoolScope scope(view->GetPool());
                const auto* record = DocumentPreferencesRel::Get<AuxNotePref>(TheDocument());
                for (int entry = 1; entry <= DValoriDinamiche::kMarks; ++entry) {
                    const QString shown = dialog.ItemText(DValoriDinamiche::kFields[size_t(entry - 1)]);
                    const int stored = record ? record->GetVelocityEntry(entry) : 0;
                    if (shown != QString::number(stored))
                        faults.push_back("the velocity of entry " + std::to_string(entry) + " shows \"" +
                                         shown.toStdString() + "\", the document holds " +
                                         std::to_string(stored));
                }
                ClickItem(dialog, ui::kIdCancel);
            });
        if (!ran) faults.push_back("it did not open");
        return faults;
    }

    // The names of the staff groups of the first page's last system, as the staff list names them.
    std::vector<std::string> StaffGroupNames() {
        CurrentPoolScope scope(view->GetPool());
        std::vector<std::string> names;
        Page* first = Children<DocumentPageRel>(TheDocument()).Next();
        System* last = first ? Children<PageSystemRel>(first).Previous() : nullptr;
        if (!last) return names;
        for (MultiStaff* entry : Children<SystemStaffRel>(last))
            if (AllStaff* group = entry->GetAllStaff()) {
                const std::string_view name = group->GetName();
                names.push_back(name.empty()
                                    ? kUntitled
                                    : gdi::TextFromWindows1252(name.data(), int(name.size())).toStdString());
            }
        return names;
    }

    std::vector<std::string> StaffListFaults(const std::function<void()>& behind) {
        std::vector<std::string> faults;
        const bool ran = DriveModalDialog<DSettaggiPentagramma>(
            [&] { RunCommand(kCmdStaffSetup); },
            [&](DSettaggiPentagramma& dialog) {
                if (behind) behind();
                std::vector<std::string> shown;
                const ui::DialogControl list = dialog.Item(DSettaggiPentagramma::kStaffList);
                for (int line = 0; line < list.Count(); ++line)
                    shown.push_back(list.ItemText(line).toStdString());
                if (shown != StaffGroupNames())
                    faults.push_back("the staff list shows " + ::testing::PrintToString(shown) +
                                     ", the document holds " + ::testing::PrintToString(StaffGroupNames()));
                ClickItem(dialog, ui::kIdCancel);
            });
        if (!ran) faults.push_back("it did not open");
        return faults;
    }

    // The mixer is opened the first time and left open, so that it must
    // follow the steps after.
    std::vector<std::string> MixerFaults() {
        std::vector<std::string> faults;
        if (!Mixer::IsVisible()) RunCommand(kCmdMixer);
        QCoreApplication::processEvents();
        DMixer* mixer = Mixer::Dialog();
        if (!mixer) return {"it did not open"};
        CurrentPoolScope scope(view->GetPool());
        const bool soloMode = TheDocument()->GetSoloFlag() != 0;
        for (int index = 0; index < mixer->RowCount(); ++index) {
            MixerRow* row = mixer->Row(index);
            const DocStaff* record = row->First();
            const int slot = row->_voice ? row->_voice->value() : 1;
            const std::string where = "row " + std::to_string(index + 1) + " ";
            const auto check = [&](const char* what, int shown, int stored) {
                if (shown != stored)
                    faults.push_back(where + what + " shows " + std::to_string(shown) + ", its staff holds " +
                                     std::to_string(stored));
            };
            check("solo", row->_soloBox->isChecked(), record->GetSolo() != 0);
            check("record", row->_recordBox->isChecked(), record->GetRecordOn() != 0);
            check("play", row->_on->isChecked(),
                  soloMode ? record->GetSolo() != 0 : record->GetPlayOn() != 0);
            check("volume", row->_volume->value(), record->GetVolume(slot));
            check("pan", row->_pan->value(), record->GetPan(slot));
            check("channel", row->_channel->value(), record->GetChannel(slot));
            check("transposition", row->_trans->value(), record->GetTransposition(slot));
        }
        return faults;
    }

    // Gives entry kChangedEntry another value through the dialog, as the user does.
    void ChangeDynamicsValue() {
        DriveModalDialog<DValoriDinamiche>([&] { RunCommand(kCmdDynamicsOptions); },
                                           [&](DValoriDinamiche& dialog) {
                                               const int field = DValoriDinamiche::kFields[kChangedEntry - 1];
                                               const int value = dialog.Item(field).Int();
                                               dialog.SetItemText(field,
                                                                  QString::number(value - kValueShift));
                                               ClickItem(dialog, ui::kIdOk);
                                           });
    }

    // Clicks the solo switch of a mixer row, as the user does.
    static void ClickSolo(int row) {
        if (DMixer* mixer = Mixer::Dialog(); mixer && row < mixer->RowCount())
            mixer->Row(row)->_soloBox->click();
        QCoreApplication::processEvents();
    }

    // Runs `change` in an edit step of its own on the document, as no command does.
    void BehindTheProgram(const std::function<void()>& change) {
        CurrentPoolScope scope(view->GetPool());
        MemoryManager::Instance()->BeginEdit();
        change();
        MemoryManager::Instance()->EndEdit();
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

TEST_F(OpenedDialogValuesTest, TheSettingsDialogsOpenOnWhatTheDocumentHolds) {
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as opened", [] {}},
        {"after a solo clicked in the mixer", [] { ClickSolo(kSoloedRow); }},
        {"after its Undo", [this] { RunCommand(kCmdEditUndo); }},
        {"after its Redo", [this] { RunCommand(kCmdEditRedo); }},
        {"after a dynamics value changed", [this] { ChangeDynamicsValue(); }},
        {"after its Undo", [this] { RunCommand(kCmdEditUndo); }},
        {"after its Redo", [this] { RunCommand(kCmdEditRedo); }},
    };
    for (const char* state : {"minuet-in-g.zun", "attached symbols"}) {
        SCOPED_TRACE(state);
        view = std::string(state) == "attached symbols"
                   ? OpenAttachedSymbolsScore()
                   : OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/") + state);
        ASSERT_NE(view, nullptr);
        for (const auto& [when, step] : steps) {
            step();
            app->OnIdle(0);
            EXPECT_EQ(Faults(when), std::vector<std::string>{});
        }
        Mixer::Close();
        AnswerNoToKeepingChanges();
        RunCommand(kCmdFileClose);
        QCoreApplication::processEvents();
    }
}

TEST_F(OpenedDialogValuesTest, ADialogShowingAValueChangedBehindItsBackIsAFault) {
    view = OpenAttachedSymbolsScore();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Faults("as opened"), std::vector<std::string>{});
    const std::vector<std::string> faults = Faults("changed behind", [this] {
        BehindTheProgram([this] {
            auto* record = DocumentPreferencesRel::Get<AuxNotePref>(TheDocument());
            std::array<int16_t, DValoriDinamiche::kMarks> values{};
            for (int entry = 1; entry <= DValoriDinamiche::kMarks; ++entry)
                values[size_t(entry - 1)] = record->GetVelocityEntry(entry);
            values[kChangedEntry - 1] = int16_t(values[kChangedEntry - 1] - kValueShift);
            record->SetVelocities(values);
        });
    });
    const auto names = [&](const std::string& part) {
        for (const std::string& fault : faults)
            if (fault.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(names("the velocity of entry " + std::to_string(kChangedEntry) + " shows"))
        << ::testing::PrintToString(faults);
    // The mixer, open over the steps, shows a solo switch its staff does not hold.
    DMixer* open = Mixer::Dialog();
    ASSERT_NE(open, nullptr);
    QCheckBox* solo = open->Row(kSoloedRow)->_soloBox;
    {
        const QSignalBlocker quiet(solo);
        solo->setChecked(!solo->isChecked());
    }
    const std::vector<std::string> mixer = MixerFaults();
    EXPECT_NE(std::find_if(mixer.begin(), mixer.end(),
                           [](const std::string& fault) { return fault.find("row 2 solo shows") == 0; }),
              mixer.end())
        << ::testing::PrintToString(mixer);
}

} // namespace
