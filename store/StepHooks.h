#pragma once

// What the memory manager tells the higher layers about its edit steps,
// besides the after-step hooks of MemoryManager: which event those hooks run
// for, and the hooks that run when a step is about to open in the current
// pool, before the pool drops the copies of the previous step.
// Closed: a step closed that changed the pool; it is now the one Undo takes
// back. Discarded: a step closed that changed nothing; the step before stays
// the one Undo and Redo act on.
enum class StepEvent { Closed, Discarded, Undone, Redone };

// The event of the after-step hooks now running (or last run).
StepEvent LastStepEvent();
void SetLastStepEvent(StepEvent event);

using BeforeStepHook = void (*)();
// Each hook once, run in the order added.
void AddBeforeStepHook(BeforeStepHook hook);
void RunBeforeStepHooks();
