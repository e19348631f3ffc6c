#pragma once

// What the current score window and its window sheet hear of the edit steps and
// of undo recording of the current pool. The display attaches the current
// window's listener; with none attached the pool works alone.
class EditStepListener {
public:
    virtual ~EditStepListener() = default;

    // A step begins: the window remembers the page the step starts on, forgets
    // any full-redraw request and the sheet discards the previous step's commands.
    virtual void StepOpening() = 0;
    // The step is open and the pool marked modified.
    virtual void StepOpened() = 0;
    // The step has closed: the window remembers the page it ended on and makes undo available.
    virtual void StepClosed() = 0;
    // Undo recording of the pool is switched off or on; the sheet follows.
    virtual void RecordingSuspended() = 0;
    virtual void RecordingResumed() = 0;
};

EditStepListener* CurrentEditStepListener();
void SetCurrentEditStepListener(EditStepListener* listener);
