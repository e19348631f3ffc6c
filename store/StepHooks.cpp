#include "store/StepHooks.h"

#include <algorithm>
#include <vector>

namespace {
StepEvent gLastEvent = StepEvent::Closed;
std::vector<BeforeStepHook>& BeforeHooks() {
    static std::vector<BeforeStepHook> hooks;
    return hooks;
}
} // namespace

StepEvent LastStepEvent() {
    return gLastEvent;
}

void SetLastStepEvent(StepEvent event) {
    gLastEvent = event;
}

void AddBeforeStepHook(BeforeStepHook hook) {
    std::vector<BeforeStepHook>& hooks = BeforeHooks();
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void RunBeforeStepHooks() {
    for (BeforeStepHook hook : BeforeHooks())
        hook();
}
