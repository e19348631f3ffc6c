/*
 * Keeps a target's command handlers and update rules as id ranges, a single command being a range
 * with equal ends. RunHandler and RunUpdateRule look up the entry, run it and report whether one
 * was found, so the router can go on to the next target.
 */
#include "platform/ui/CommandTarget.h"

namespace ui {

void CommandTarget::OnCommand(int command, std::function<void()> handler) {
    _handlers.push_back({command, command, [handler = std::move(handler)](int) { handler(); }});
}

void CommandTarget::OnCommandRange(int first, int last, Handler handler) {
    _handlers.push_back({first, last, std::move(handler)});
}

void CommandTarget::OnUpdate(int command, UpdateRule rule) {
    _rules.push_back({command, command, std::move(rule)});
}

void CommandTarget::OnUpdateRange(int first, int last, UpdateRule rule) {
    _rules.push_back({first, last, std::move(rule)});
}

// Kept apart from the ordinary entries, so defaults yield to them whatever the order of
// registration.
void CommandTarget::DefaultCommand(int first, int last, Handler handler) {
    _defaultHandlers.push_back({first, last, std::move(handler)});
}

void CommandTarget::DefaultUpdate(int first, int last, UpdateRule rule) {
    _defaultRules.push_back({first, last, std::move(rule)});
}

namespace {
// Both ends are included and the first registered match wins: after OnCommand for 5 and then a
// range 1 to 10, command 5 goes to the former and 7 to the range.
template <typename Entry>
const Entry* FindEntry(const std::vector<Entry>& entries, const std::vector<Entry>& defaults, int command) {
    for (const Entry& entry : entries)
        if (command >= entry.first && command <= entry.last) return &entry;
    for (const Entry& entry : defaults)
        if (command >= entry.first && command <= entry.last) return &entry;
    return nullptr;
}
} // namespace

const CommandTarget::HandlerEntry* CommandTarget::FindHandler(int command) const {
    return FindEntry(_handlers, _defaultHandlers, command);
}

const CommandTarget::RuleEntry* CommandTarget::FindRule(int command) const {
    return FindEntry(_rules, _defaultRules, command);
}

bool CommandTarget::RunHandler(int command) {
    const HandlerEntry* entry = FindHandler(command);
    if (!entry) return false;
    // Copy: a handler may change this target's tables (or destroy the target).
    Handler handler = entry->handler;
    handler(command);
    return true;
}

bool CommandTarget::RunUpdateRule(CommandUpdate& update) {
    const RuleEntry* entry = FindRule(update.Command());
    if (!entry) return false;
    // Copied as in RunHandler: a rule that adds to the table could leave entry dangling.
    UpdateRule rule = entry->rule;
    rule(update);
    return true;
}

} // namespace ui
