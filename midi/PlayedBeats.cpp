#include "midi/PlayedBeats.h"

#include "model/notes/MarkUp.h"
#include "model/notes/TimeElement.h"
#include "model/notes/TimeOff.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/MeasureTimeElementRel.h"

#include <algorithm>

int32_t PlayedBeats::Reached(Measure* measure) {
    int32_t reached = 0;
    for (TimeElement* element : LinkedChildrenOf<MeasureTimeElementRel>(measure)) {
        if (!dynamic_cast<MarkUp*>(element)) continue; // a tempo change makes no note
        // Beats are counted from 1: a note's end on a beat's start lies after
        // the beats before it; a note that starts there, or anything inside
        // the beat, needs the beat itself.
        const bool endsOnTheBeat = element->GetClock() == 0 && dynamic_cast<TimeOff*>(element);
        reached = std::max<int32_t>(reached, endsOnTheBeat ? element->GetBeat() - 1 : element->GetBeat());
    }
    return reached;
}

int32_t PlayedBeats::Of(Measure* measure, int32_t meterBeats) {
    return std::max(meterBeats, Reached(measure));
}
