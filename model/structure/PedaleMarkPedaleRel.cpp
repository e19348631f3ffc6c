/*
 * Keeps the marks of a pedal in list order, with the way back from a mark to its pedal.
 */
#include "model/structure/PedaleMarkPedaleRel.h"

void PedaleMarkPedaleRel::Link(Pedale* pedale, MarkPedale* mark) {
    SingleAggregationRel::Link(pedale, mark);
}
// Use this for a mark that belongs before existing ones; Link can just append.
void PedaleMarkPedaleRel::InsertAfter(Pedale* pedale, MarkPedale* mark, MarkPedale* after) {
    SingleAggregationRel::InsertAfter(pedale, mark, after);
}
void PedaleMarkPedaleRel::Unlink(MarkPedale* mark) {
    SingleAggregationRel::Unlink(mark);
}
Pedale* PedaleMarkPedaleRel::GetPedale(MarkPedale* mark) {
    return Parent(mark);
}
