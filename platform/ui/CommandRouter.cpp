/*
 * Asks the chain provider anew for each routing, then lets update rules, handlers and the veto
 * settle whether a command is enabled and may run.
 */
#include "platform/ui/CommandRouter.h"

#include "platform/ui/CommandTarget.h"

namespace ui {

CommandState CommandRouter::Evaluate(int command) const {
    const std::vector<CommandTarget*> chain = _chain();
    CommandState state;
    for (CommandTarget* target : chain)
        if (target && target->HasHandler(command)) {
            state.handled = true;
            break;
        }

    CommandUpdate update(command);
    for (CommandTarget* target : chain) {
        if (!target || !target->RunUpdateRule(update)) continue;
        if (!update.TakeContinueRouting()) break;
    }
    // A rule's decision wins over handled; without one, a command that no target handles is
    // disabled. The veto can only disable, not enable.
    state.enabled = update.Enabled().value_or(state.handled) && !(_veto && _veto(command));
    state.checked = update.Checked();
    state.text = update.Text();
    return state;
}

bool CommandRouter::Execute(int command) {
    if (!Evaluate(command).enabled) return false;
    for (CommandTarget* target : _chain())
        if (target && target->RunHandler(command)) return true;
    return false;
}

} // namespace ui
