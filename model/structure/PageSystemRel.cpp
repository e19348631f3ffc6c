#include "model/structure/PageSystemRel.h"

void PageSystemRel::Link(Page* page, System* system) {
    SingleAggregationRel::Link(page, system);
}
void PageSystemRel::Unlink(Page*, System* system) {
    SingleAggregationRel::Unlink(system);
}
Page* PageSystemRel::GetPage(System* system) {
    return Parent(system);
}
