/*
 * Passes typed calls straight to the single-aggregation base; unlinking and the parent lookup need
 * only the mark.
 */
#include "model/structure/TieValueMarkValueRel.h"

void TieValueMarkValueRel::Link(TieValue* tie, MarkValue* mark) {
    SingleAggregationRel::Link(tie, mark);
}
void TieValueMarkValueRel::Unlink(MarkValue* mark) {
    SingleAggregationRel::Unlink(mark);
}
TieValue* TieValueMarkValueRel::GetTieValue(MarkValue* mark) {
    return Parent(mark);
}
