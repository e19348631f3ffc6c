/*
 * Ties a repeat ending to its anchors through the aggregation base; unlinking needs only the
 * anchor.
 */
#include "model/structure/relations/EndingsMarkEndingsRel.h"

void EndingsMarkEndingsRel::Link(Endings* endings, MarkEndings* mark) {
    AggregationRel::Link(endings, mark);
}
void EndingsMarkEndingsRel::Unlink(MarkEndings* mark) {
    AggregationRel::Unlink(mark);
}
Endings* EndingsMarkEndingsRel::GetEndings(MarkEndings* mark) {
    return Parent(mark);
}
