/*
 * Keeps the marks of an ottava in list order and leads from a mark back to its ottava.
 */
#include "model/structure/OttavaMarkOttavaRel.h"

void OttavaMarkOttavaRel::Link(Ottava* ottava, MarkOttava* mark) {
    SingleAggregationRel::Link(ottava, mark);
}
// With marks A, B, a null `after` gives X, A, B, whereas Link gives A, B, X.
void OttavaMarkOttavaRel::InsertAfter(Ottava* ottava, MarkOttava* mark, MarkOttava* after) {
    SingleAggregationRel::InsertAfter(ottava, mark, after);
}
void OttavaMarkOttavaRel::Unlink(MarkOttava* mark) {
    SingleAggregationRel::Unlink(mark);
}
Ottava* OttavaMarkOttavaRel::GetOttava(MarkOttava* mark) {
    return Parent(mark);
}
