/*
 * Forwards to the private aggregation base; the first note's mark must be linked first, as nothing
 * here reorders them.
 */
#include "model/structure/relations/TieValueMarkValueRel.h"

void TieValueMarkValueRel::Link(TieValue* tie, MarkValue* mark) {
    AggregationRel::Link(tie, mark);
}
void TieValueMarkValueRel::Unlink(MarkValue* mark) {
    AggregationRel::Unlink(mark);
}
TieValue* TieValueMarkValueRel::GetTieValue(MarkValue* mark) {
    return Parent(mark);
}
