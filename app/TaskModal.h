#pragma once

// What the Task classes share to run a command's dialog: its facade run
// modally for the score window the task publishes.
#include "app/CZunaWinView.h"
#include "platform/ui/Dialog.h"

// Runs a facade modally for the task's window with the command's facade
// pointer set; the apply routine runs after OK while the facade still exists.
template <typename Task, typename Facade> void RunTaskModal(Facade*& running, void (*apply)()) {
    auto* view = dynamic_cast<CZunaWinView*>(Task::GetWindow());
    if (!view) return;
    Facade facade(Task::GetDocument(), view);
    running = &facade;
    if (facade.DoModal() == ui::kIdOk) apply();
    running = nullptr;
}
