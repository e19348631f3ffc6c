#pragma once

// What the memory manager tells the higher layers about its edit steps,
// besides the after-step hooks of MemoryManager: which event those hooks run
// for.
// Closed: a step closed that changed the pool; it is now the one Undo takes
// back. Discarded: a step closed that changed nothing, or ended as it began,
// or was rolled back; the step before stays the one Undo and Redo act on.
enum class StepEvent { Closed, Discarded, Undone, Redone };

// The event of the after-step hooks now running (or last run).
StepEvent LastStepEvent();
void SetLastStepEvent(StepEvent event);
