// A recording played on the keyboard in step entry into a staff that holds
// two voices and dynamics marks under both (the piano's upper staff of the
// score of every attached symbol) writes each key at the velocity it was
// struck with, and the marks of the staff stay with the chords they stood at.
#include "EngravedScore.h"
#include "ScriptedRecording.h"
#include "ShellFixture.h"
#include "VelocityLedger.h"

#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/staves/DocStaff.h"
#include "store/MemoryManager.h"
#include "support/AttachedSymbols.h"
#include "support/AttachedSymbolsScore.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

class RecordingOverTwoVoicesTest : public ShellFixture {
protected:
    // Arms the document staff `index` (from 0) in its own step, as the mixer's record switch does.
    static bool ArmStaff(CZunaWinView& view, int index) {
        Document* document = view.WindowZuna::GetDocument();
        MemoryManager* manager = MemoryManager::Instance();
        manager->SetCurrentPool(view.GetPool());
        int at = 0;
        for (DocStaff* staff : Children<DocumentDocStaffRel>(document))
            if (at++ == index) {
                manager->BeginEdit();
                staff->SetRecordOn(1);
                manager->EndEdit();
                return true;
            }
        return false;
    }

    static AttachedSymbols ReadAttached(CZunaWinView& view) {
        MemoryManager* manager = MemoryManager::Instance();
        manager->SetCurrentPool(view.GetPool());
        return AttachedSymbols::Read(view.WindowZuna::GetDocument());
    }

    QTemporaryDir folder;
};

TEST_F(RecordingOverTwoVoicesTest, KeepsThePlayedVelocitiesAndTheMarksWithTheirChords) {
    for (const int staff : {attached_score::kTreble}) {
        SCOPED_TRACE("staff " + std::to_string(staff));
        const QString path = folder.filePath("attached" + QString::number(staff) + ".zun");
        ASSERT_TRUE(WriteAttachedSymbolsScore(path));
        CZunaWinView* view = OpenShownScore(path);
        ASSERT_NE(view, nullptr);
        SpaceEveryMeasure(*app, *view);
        ASSERT_TRUE(ArmStaff(*view, staff));
        const velocities::Ledger sounded = velocities::Read(view);
        const AttachedSymbols before = ReadAttached(*view);
        velocities::Played played;
        {
            scripted::Keyboard keyboard(folder.path());
            const scripted::Script script{
                scripted::kStepMode, '4', 1, 2, {{{61, 33}}, {{63, 97}, {68, 51}}, {{70, 119}}, {{66, 8}}}};
            played = keyboard.Record(*app, *view, script);
        }
        ASSERT_EQ(played.size(), 5u) << "every key was taken";
        EXPECT_EQ(velocities::Faults(sounded, velocities::Read(view), velocities::Setter::kRecording, played),
                  std::vector<std::string>{})
            << "velocities";
        // A recording writes over its range, as a paste does.
        EXPECT_EQ(before.FaultsAfter(ReadAttached(*view), AttachedSymbols::Edit{true, false, false}),
                  std::vector<std::string>{})
            << "attached symbols";
        QFile::remove(folder.filePath("keyboard"));
    }
}

} // namespace
