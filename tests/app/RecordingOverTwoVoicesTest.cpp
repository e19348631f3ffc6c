// A recording played on the keyboard into the score of every attached
// symbol writes each key at the velocity it was struck with and no note that
// was not played, and the marks of the staff stay with the chords they stood
// at: in step entry into a staff that holds two voices and dynamics marks
// under both (the piano's upper staff); in step entry and in real time over
// the first note of a tie over a bar line (the violin's), whose tied note,
// in a measure the recording does not reach, stays the user's and sounds by
// itself.
#include "EngravedScore.h"
#include "ScriptedRecording.h"
#include "ShellFixture.h"
#include "VelocityLedger.h"

#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/ui/ChildFrame.h"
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

struct RecordingRow {
    const char* name;
    int staff;
    scripted::Script script;
    size_t keys; // the keys the recording takes
};

TEST_F(RecordingOverTwoVoicesTest, KeepsThePlayedVelocitiesAndTheMarksWithTheirChords) {
    const RecordingRow rows[] = {
        {"two voices, step entry",
         attached_score::kTreble,
         {scripted::kStepMode, '4', 1, 2, {{{61, 33}}, {{63, 97}, {68, 51}}, {{70, 119}}, {{66, 8}}}},
         5},
        // Eighths over measure 1, which holds the tie's first note: measure
        // 2 is not reached, and its first quarter, tied from measure 1, stays.
        {"over a tie, step entry",
         attached_score::kViolin,
         {scripted::kStepMode, '4', 1, 1, {{{61, 33}}, {{63, 97}}, {{66, 8}}}},
         3},
        {"over a tie, real time",
         attached_score::kViolin,
         {scripted::kRealTimeMode, 0, 1, 1, {{{61, 33}}, {{66, 8}}}},
         2},
    };
    int index = 0;
    for (const RecordingRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = folder.filePath("attached" + QString::number(index++) + ".zun");
        ASSERT_TRUE(WriteAttachedSymbolsScore(path));
        CZunaWinView* view = OpenShownScore(path);
        ASSERT_NE(view, nullptr);
        SpaceEveryMeasure(*app, *view);
        ASSERT_TRUE(ArmStaff(*view, row.staff));
        const velocities::Ledger sounded = velocities::Read(view);
        const AttachedSymbols before = ReadAttached(*view);
        velocities::Played played;
        {
            scripted::Keyboard keyboard(folder.path());
            played = keyboard.Record(*app, *view, row.script);
        }
        ASSERT_EQ(played.size(), row.keys) << "every key was taken";
        EXPECT_EQ(velocities::Faults(sounded, velocities::Read(view), velocities::Setter::kRecording, played),
                  std::vector<std::string>{})
            << "velocities";
        // A recording writes over its range, as a paste does. A chord it
        // writes in the memory of one it took away is a new chord.
        EXPECT_EQ(before.FaultsAfter(ReadAttached(*view), AttachedSymbols::Edit{true, false, false}),
                  std::vector<std::string>{})
            << "attached symbols";
        QFile::remove(folder.filePath("keyboard"));
        if (ui::ChildFrame* child = view->Frame()) child->DestroyFrame();
        QCoreApplication::processEvents();
    }
}

} // namespace
