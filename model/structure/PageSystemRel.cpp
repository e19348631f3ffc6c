/*
 * Links systems to their page; MeasureSymbolContext::Fill uses GetPage to climb towards the
 * document.
 */
#include "model/structure/PageSystemRel.h"

void PageSystemRel::Link(Page* page, System* system) {
    AggregationRel::Link(page, system);
}
// The page argument is ignored.
void PageSystemRel::Unlink(Page*, System* system) {
    AggregationRel::Unlink(system);
}
Page* PageSystemRel::GetPage(System* system) {
    return Parent(system);
}
