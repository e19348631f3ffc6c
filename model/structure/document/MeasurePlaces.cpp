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
    for (Page* page : LinkedChildrenOf<DocumentPageRel>(document))
        for (System* system : LinkedChildrenOf<PageSystemRel>(page))
            for (Measure* measure : LinkedChildrenOf<SystemMeasureRel>(system))
                places._places.emplace(measure, static_cast<int>(places._places.size()));
    return places;
}

int MeasurePlaces::PlaceOf(const Measure* measure) const {
    const auto found = _places.find(measure);
    return found == _places.end() ? -1 : found->second;
}
