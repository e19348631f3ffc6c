#pragma once

// What the memory manager tells the higher layers about its edit steps,
// besides the after-step hooks of MemoryManager: which event those hooks run
// for, and the hooks that run when a step is about to open in the current
// pool, before the pool drops the copies of the previous step (the clipboard
// ends a cut still pending in that pool there).
enum class StepEvent { Closed, Undone, Redone };

// The event of the after-step hooks now running (or last run).
StepEvent LastStepEvent();
void SetLastStepEvent(StepEvent event);

using BeforeStepHook = void (*)();
// Each hook once, run in the order added.
void AddBeforeStepHook(BeforeStepHook hook);
void RunBeforeStepHooks();
