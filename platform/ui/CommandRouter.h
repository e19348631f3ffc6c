#pragma once

#include "platform/ui/CommandUpdate.h"

#include <functional>
#include <vector>

namespace ui {

class CommandTarget;

// Routes command ids along a chain of targets (view, document, child frame,
// main frame, application: the chain provider decides which exist now).
// Evaluate runs the update rules: the first target with a rule decides, unless
// the rule continues the routing; with no decision the command is enabled
// exactly when some target handles it. Execute evaluates first and runs the
// first handler only when the command is enabled, so a disabled command is
// never entered. A veto, when one is set, comes before every target: a
// command it refuses is disabled whatever the targets' rules say.
class CommandRouter {
public:
    using ChainProvider = std::function<std::vector<CommandTarget*>()>;

    // True when the command may not run now.
    using Veto = std::function<bool(int command)>;

    explicit CommandRouter(ChainProvider chain) : _chain(std::move(chain)) {}

    void SetVeto(Veto veto) { _veto = std::move(veto); }

    CommandState Evaluate(int command) const;
    // True when a handler ran.
    bool Execute(int command);

    std::vector<CommandTarget*> Chain() const { return _chain(); }

private:
    ChainProvider _chain;
    Veto _veto;
};

} // namespace ui
