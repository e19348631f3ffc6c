/*
 * Checks the records that a WindowSheet keeps of insertions and removals during an edit step, and
 * their replay by undo and redo. BeginEdit and EndEdit of the memory manager reach the sheet
 * through the listener, which empties the records before a step opens and passes on the suspending
 * and resuming of recording. Each test files small patches, then compares the records, the filing
 * and the dirty flags of the cells with what the step should have left.
 */
#include "SheetPatch.h"
#include "display/Deletion.h"
#include "display/Insertion.h"
#include "display/WindowSheet.h"
#include "store/EditStepListener.h"
#include "support/RecordingPort.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the score window passes on to its sheet of the pool's edit steps.
class SheetStepListener : public EditStepListener {
public:
    explicit SheetStepListener(WindowSheet& sheet) : _sheet(sheet) {}
    // Emptied when a step opens and not when it closes, so the records of the last step are still
    // there for Undo and Redo after EndEdit.
    void StepOpening() override { _sheet.ClearCommands(); }
    void StepOpened() override {}
    void StepClosed() override {}
    void RecordingSuspended() override { _sheet.SuspendRecording(); }
    void RecordingResumed() override { _sheet.ResumeRecording(); }

private:
    WindowSheet& _sheet;
};

// A sheet of 10 by 10 cells of 100 units attached to the current pool's steps, recording.
class WindowCommandTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        JoinSheetPatchKinds();
        SetCurrentEditStepListener(&listener);
        MemoryManager::ResumeRecording();
    }
    void TearDown() override {
        // The listener is detached before the base class takes the store down, since it is a
        // member of this fixture and goes away with it.
        SetCurrentEditStepListener(nullptr);
        StoreFixture::TearDown();
    }

    // The records of a list as "I1" (insertion of object 1) and "D2" (deletion of object 2).
    static std::vector<std::string> Records(const std::vector<WindowCommand*>& list) {
        std::vector<std::string> records;
        // An accidental's records are in a list of their own, so a test that expects one must read
        // AccidentCommands as well as Commands.
        for (WindowCommand* command : list)
            records.push_back((dynamic_cast<Insertion*>(command) ? "I" : "D") +
                              std::to_string(static_cast<SheetPatch*>(command->Object())->id));
        return records;
    }
    std::vector<std::string> Commands() const { return Records(sheet.Commands()); }

    // One page unit a device pixel: the reach of an object's ink past its
    // box (three pixels) keeps each small patch in its one cell.
    RecordingPort port{1, 1};
    // The order of these members matters: the sheet is built with the address of the port, and the
    // listener with a reference to the sheet.
    WindowSheet sheet{&port, 1000, 1000, 10, 10};
    SheetStepListener listener{sheet};
    // The manager is asked for each time: SetUp replaces the instance.
    static MemoryManager& Manager() { return *MemoryManager::Instance(); }
};

using Strings = std::vector<std::string>;

TEST_F(WindowCommandTest, OneRecordPerCellAndADeletionCancelsAnInsertion) {
    // Grown by three units the rectangle runs from 47 to 253 and meets the columns that start at
    // 0, 100 and 200, hence three records for one object. Removing it in the same step takes all
    // three away again and leaves no deletion.
    SheetPatch threeCells(1, {{50, 10, 250, 20}});
    Manager().BeginEdit();
    sheet.Insert(nullptr, &threeCells, false);
    EXPECT_EQ(Commands(), (Strings{"I1", "I1", "I1"}));
    sheet.Remove(&threeCells, false, true);
    EXPECT_EQ(Commands(), Strings{});
    Manager().EndEdit();
}

TEST_F(WindowCommandTest, AnInsertionDoesNotCancelADeletion) {
    SheetPatch patch(1, {{10, 10, 20, 20}});
    sheet.Insert(nullptr, &patch, false); // before any step: filed with the page
    Manager().BeginEdit();
    sheet.Remove(&patch, false, true);
    sheet.Insert(nullptr, &patch, false);
    EXPECT_EQ(Commands(), (Strings{"D1", "I1"}));
    Manager().EndEdit();
    Manager().BeginEdit();
    EXPECT_EQ(Commands(), Strings{}) << "a new step discards the records";
    Manager().EndEdit();
}

TEST_F(WindowCommandTest, HandlesAreNotRecordedAndNothingIsWhileRecordingIsSuspended) {
    SheetHandle handle(1, {{10, 10, 20, 20}});
    SheetPatch patch(2, {{10, 10, 20, 20}});
    Manager().BeginEdit();
    // The handle is inserted while recording is on, so it is its kind that keeps it out of the
    // records; the patch after it is left out because recording is suspended.
    sheet.Insert(nullptr, &handle, false);
    MemoryManager::SuspendRecording();
    sheet.Insert(nullptr, &patch, false);
    MemoryManager::ResumeRecording();
    Manager().EndEdit();
    EXPECT_EQ(Commands(), Strings{});
    EXPECT_TRUE(sheet.Contains(&handle));
}

TEST_F(WindowCommandTest, UndoAndRedoReplayTheStepIntoTheSheetWithAccidentalsLast) {
    SheetPatch kept(1, {{10, 10, 20, 20}});
    SheetAccidental accidental(2, {{30, 10, 40, 20}});
    SheetPatch removed(3, {{150, 10, 160, 20}});
    SheetPatch added(4, {{250, 10, 260, 20}});
    SheetHandle handle(5, {{350, 10, 360, 20}});
    // Filed before the step, so that the step holds only the two removals and the insertion of the
    // added patch. The four patches and the handle lie in cells 0, 0, 10, 20 and 30.
    for (DrawPatch* p : {(DrawPatch*)&kept, (DrawPatch*)&accidental, (DrawPatch*)&removed})
        sheet.Insert(nullptr, p, false);

    Manager().BeginEdit();
    sheet.Remove(&accidental, false, true);
    sheet.Remove(&removed, false, true);
    sheet.Insert(nullptr, &added, false);
    sheet.Insert(nullptr, &handle, false);
    Manager().EndEdit();
    EXPECT_EQ(Commands(), (Strings{"D3", "I4"}));
    EXPECT_EQ(Records(sheet.AccidentCommands()), (Strings{"D2"}));

    for (int round = 0; round < 2; ++round) {
        // The step and the previous round have marked cells, so the flags are cleared to let the
        // checks below see the marks of this undo alone.
        for (int i = 0; i < sheet.CellCount(); ++i)
            sheet.Cell(i).dirty = 0;
        SheetPatch::boundsLog.clear();
        sheet.Undo(false);
        // The log shows only objects filed again: 3 and then 2. Taking out object 4 leaves no
        // entry, just as the redo below logs 4 and neither of the objects it removes.
        EXPECT_EQ(SheetPatch::boundsLog, (std::vector<int>{3, 2})) << "accidentals are filed last";
        EXPECT_TRUE(sheet.Contains(&accidental));
        EXPECT_TRUE(sheet.Contains(&removed));
        EXPECT_FALSE(sheet.Contains(&added));
        EXPECT_TRUE(sheet.Contains(&handle)) << "a handle stays where it is";
        EXPECT_EQ(sheet.Cell(0).dirty, 1);
        EXPECT_EQ(sheet.Cell(20).dirty, 1);

        SheetPatch::boundsLog.clear();
        sheet.Redo(false);
        EXPECT_EQ(SheetPatch::boundsLog, (std::vector<int>{4}));
        EXPECT_FALSE(sheet.Contains(&accidental));
        EXPECT_FALSE(sheet.Contains(&removed));
        EXPECT_TRUE(sheet.Contains(&added));
        EXPECT_EQ(Commands(), (Strings{"D3", "I4"})) << "the records stay for the next replay";
    }
}

TEST_F(WindowCommandTest, UndoWithAFullRedrawTouchesNoCell) {
    SheetPatch patch(1, {{10, 10, 20, 20}});
    Manager().BeginEdit();
    // Inserted with drawing on, which leaves cell 0 unmarked, so a dirty flag at the end could
    // only come from the undo. With a full redraw the undo also leaves the patch filed.
    sheet.Insert(nullptr, &patch, true);
    Manager().EndEdit();
    sheet.Undo(true);
    EXPECT_TRUE(sheet.Contains(&patch));
    EXPECT_EQ(sheet.Cell(0).dirty, 0);
}

} // namespace
