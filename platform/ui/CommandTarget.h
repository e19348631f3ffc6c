#pragma once

#include "platform/ui/CommandUpdate.h"

#include <functional>
#include <vector>

namespace ui {

// An object that can serve commands: a view, a document, a frame or the
// application. It keeps its own table of handlers and update rules by command
// id (single ids or ranges); the router walks the targets in order and asks
// each one.
class CommandTarget {
public:
    using Handler = std::function<void(int command)>;
    using UpdateRule = std::function<void(CommandUpdate&)>;

    virtual ~CommandTarget() = default;

    void OnCommand(int command, std::function<void()> handler);
    void OnCommandRange(int first, int last, Handler handler);
    void OnUpdate(int command, UpdateRule rule);
    void OnUpdateRange(int first, int last, UpdateRule rule);

    bool HasHandler(int command) const { return FindHandler(command) != nullptr; }
    bool HasUpdateRule(int command) const { return FindRule(command) != nullptr; }

    // Runs the handler of the command; false when this target has none.
    bool RunHandler(int command);
    // Runs the update rule of the command; false when this target has none.
    bool RunUpdateRule(CommandUpdate& update);

protected:
    // The framework's own handlers and rules of a class: consulted only after
    // every entry added with OnCommand and OnUpdate, so a subclass overrides them.
    void DefaultCommand(int first, int last, Handler handler);
    void DefaultUpdate(int first, int last, UpdateRule rule);

private:
    struct HandlerEntry {
        int first;
        int last;
        Handler handler;
    };
    struct RuleEntry {
        int first;
        int last;
        UpdateRule rule;
    };

    const HandlerEntry* FindHandler(int command) const;
    const RuleEntry* FindRule(int command) const;

    // First entry wins, as the entries are added in the order of the map.
    std::vector<HandlerEntry> _handlers;
    std::vector<RuleEntry> _rules;
    std::vector<HandlerEntry> _defaultHandlers;
    std::vector<RuleEntry> _defaultRules;
};

} // namespace ui
