/*
 * Keeps the anchors of an octave line; the caller maintains their order by choosing between Link
 * and InsertAfter with the preceding mark.
 */
#include "model/structure/relations/OttavaMarkOttavaRel.h"

void OttavaMarkOttavaRel::Link(Ottava* ottava, MarkOttava* mark) {
    AggregationRel::Link(ottava, mark);
}
void OttavaMarkOttavaRel::InsertAfter(Ottava* ottava, MarkOttava* mark, MarkOttava* after) {
    AggregationRel::InsertAfter(ottava, mark, after);
}
void OttavaMarkOttavaRel::Unlink(MarkOttava* mark) {
    AggregationRel::Unlink(mark);
}
Ottava* OttavaMarkOttavaRel::GetOttava(MarkOttava* mark) {
    return Parent(mark);
}
