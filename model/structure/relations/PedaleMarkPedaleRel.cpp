/*
 * Forwards the pedal mark links to the private aggregation base; no method here compares measures,
 * so the caller picks the mark's place.
 */
#include "model/structure/relations/PedaleMarkPedaleRel.h"

void PedaleMarkPedaleRel::Link(Pedale* pedale, MarkPedale* mark) {
    AggregationRel::Link(pedale, mark);
}
void PedaleMarkPedaleRel::InsertAfter(Pedale* pedale, MarkPedale* mark, MarkPedale* after) {
    AggregationRel::InsertAfter(pedale, mark, after);
}
void PedaleMarkPedaleRel::Unlink(MarkPedale* mark) {
    AggregationRel::Unlink(mark);
}
Pedale* PedaleMarkPedaleRel::GetPedale(MarkPedale* mark) {
    return Parent(mark);
}
