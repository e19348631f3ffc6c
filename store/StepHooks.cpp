/*
 * Keeps the latest step event in one variable, initially Closed.
 */
#include "store/StepHooks.h"

namespace {
StepEvent gLastEvent = StepEvent::Closed;
} // namespace

StepEvent LastStepEvent() {
    return gLastEvent;
}

void SetLastStepEvent(StepEvent event) {
    gLastEvent = event;
}
