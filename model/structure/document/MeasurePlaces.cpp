/*
 * Numbers the measures of a document in one walk over pages, systems and measures, then answers
 * lookups both ways. The result is a snapshot holding plain pointers, so measures added or removed
 * later do not show in it.
 */
#include "model/structure/document/MeasurePlaces.h"

#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"

MeasurePlaces MeasurePlaces::Of(Document* document) {
    MeasurePlaces places;
    if (!document) return places;
    // The place is the vector's size before the push, so map and vector agree: the first measure
    // gets 0, the next 1.
    for (Page* page : LinkedChildrenOf<DocumentPageRel>(document))
        for (System* system : LinkedChildrenOf<PageSystemRel>(page))
            for (Measure* measure : LinkedChildrenOf<SystemMeasureRel>(system))
                if (places._places.emplace(measure, static_cast<int>(places._measures.size())).second)
                    places._measures.push_back(measure);
    return places;
}

int MeasurePlaces::PlaceOf(const Measure* measure) const {
    const auto found = _places.find(measure);
    return found == _places.end() ? -1 : found->second;
}

Measure* MeasurePlaces::MeasureAt(int place) const {
    return place >= 0 && place < static_cast<int>(_measures.size()) ? _measures[size_t(place)] : nullptr;
}
