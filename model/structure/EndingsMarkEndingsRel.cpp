/*
 * Keeps marks in their endings' child list. Link appends, and GetEndings climbs from a mark to its
 * owner, giving null for an unlinked mark.
 */
#include "model/structure/EndingsMarkEndingsRel.h"

void EndingsMarkEndingsRel::Link(Endings* endings, MarkEndings* mark) {
    SingleAggregationRel::Link(endings, mark);
}
void EndingsMarkEndingsRel::Unlink(MarkEndings* mark) {
    SingleAggregationRel::Unlink(mark);
}
Endings* EndingsMarkEndingsRel::GetEndings(MarkEndings* mark) {
    return Parent(mark);
}
