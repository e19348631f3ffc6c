#pragma once

// What the current score window and its window sheet hear of the edit steps and
// of undo recording of the current pool. The display attaches the current
// window's listener; with none attached the pool works alone.
class EditStepListener {
public:
    virtual ~EditStepListener() = default;

    // A step begins: the window sets aside any full-redraw request and the
    // sheet marks where the step's commands start. The previous step stays undoable
    // until the new one changes the pool.
    virtual void StepOpening() = 0;
    // The step made its first change: the pool is marked modified and the
    // previous step can no longer be undone. The window remembers the page
    // the step starts on and the sheet discards the previous step's commands.
    virtual void StepOpened() = 0;
    // A step that changed something has closed: the window remembers the page
    // it ended on and makes undo available.
    virtual void StepClosed() = 0;
    // A step closed without changing anything (a refused click or command):
    // the previous step is still the one that Undo takes back, with the
    // full-redraw request it left.
    virtual void StepDiscarded() {}
    // The step closed as it began, or was taken back whole (rolled back): the
    // step before it is again the one that Undo and Redo act on, with the
    // pages, the records and the full-redraw request it had.
    virtual void StepRolledBack() {}
    // Undo recording of the pool is switched off or on; the sheet follows.
    virtual void RecordingSuspended() = 0;
    virtual void RecordingResumed() = 0;
};

EditStepListener* CurrentEditStepListener();
void SetCurrentEditStepListener(EditStepListener* listener);
