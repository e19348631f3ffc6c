/*
 * Links and unlinks children in a two-way ring whose owner stores only the last child; the first
 * is reached as last->next. AddLast and InsertAfter accept only a child whose source is null, and
 * Remove puts it back in that state, so moving a child to another owner means removing it first.
 * Field writes go through the small setters here, which tell the pointer hooks about a field
 * before changing it.
 */
#include "store/DoubleAggregationExp.h"

#include "platform/AssertFailed.h"
#include "store/RingEdits.h"
#include "store/Unaligned.h"

namespace {

constexpr const char* kDoubleAggregationExpFile = "DoubleAggregationExp";
using LinkInDoubleAggregationExp = DoubleAggregationExp::Link;
using HeadInDoubleAggregationExp = DoubleAggregationExp::Head;

// The link fields are members of packed records: written through their bytes.
void SetNextInDoubleAggregationExp(void* field, LinkInDoubleAggregationExp* value) {
    // The hook comes before the store, while the field still holds its old value.
    PointerHooks::WillWrite(PointerHook::DoubleAggregationNext, field);
    RingEdits::Note();
    StoreUnaligned(field, value);
}
void SetPrev(void* field, LinkInDoubleAggregationExp* value) {
    PointerHooks::WillWrite(PointerHook::DoubleAggregationPrevious, field);
    RingEdits::Note();
    StoreUnaligned(field, value);
}
void SetSourceInDoubleAggregationExp(LinkInDoubleAggregationExp* t, HeadInDoubleAggregationExp* s) {
    PointerHooks::WillWrite(PointerHook::DoubleAggregationNext, &t->source);
    t->source = s;
}
LinkInDoubleAggregationExp* NextOfInDoubleAggregationExp(LinkInDoubleAggregationExp* x) {
    PointerHooks::CheckPointer(PointerHook::DoubleAggregationNext, x);
    return x->next;
}

} // namespace

void DoubleAggregationExp::AddLast(HeadInDoubleAggregationExp* s, LinkInDoubleAggregationExp* b) {
    Check(s && b && !b->source, "s && b && !(b -> source)", kDoubleAggregationExpFile, 176);
    SetSourceInDoubleAggregationExp(b, s);
    LinkInDoubleAggregationExp* last = s->last;
    if (!last) {
        // A lone child is its own next and prev, so a ring contains no null links.
        SetPrev(&b->prev, b);
        SetNextInDoubleAggregationExp(&b->next, b);
    } else {
        LinkInDoubleAggregationExp* first = NextOfInDoubleAggregationExp(last);
        // Adding C to the ring A, B sets A.prev = C, C.next = A, C.prev = B and B.next = C; then
        // last moves from B to C.
        SetPrev(&first->prev, b);
        SetNextInDoubleAggregationExp(&b->next, first);
        SetPrev(&b->prev, last);
        SetNextInDoubleAggregationExp(&last->next, b);
    }
    SetNextInDoubleAggregationExp(&s->last, b);
}

void DoubleAggregationExp::InsertAfter(HeadInDoubleAggregationExp* s, LinkInDoubleAggregationExp* t,
                                       LinkInDoubleAggregationExp* after) {
    Check(t && s && t->source == nullptr, "t && s && par(t) == NULL", kDoubleAggregationExpFile, 192);
    // Inserting after a child of another owner would splice two rings together.
    Check(!after || after->source == s, "!after || par(after) == s", kDoubleAggregationExpFile, 193);
    LinkInDoubleAggregationExp* last = s->last;
    if (after) {
        // t must take over the old successor before after->next changes; in the reverse order t
        // would end up pointing to itself.
        SetNextInDoubleAggregationExp(&t->next, NextOfInDoubleAggregationExp(after));
        SetNextInDoubleAggregationExp(&after->next, t);
        SetPrev(&t->next->prev, t);
        SetPrev(&t->prev, after);
        if (after == last) SetNextInDoubleAggregationExp(&s->last, t);
    } else if (last) {
        // t goes between last and first, just as in an append, but s->last stays put, and that
        // makes t the first child.
        LinkInDoubleAggregationExp* first = NextOfInDoubleAggregationExp(last);
        SetNextInDoubleAggregationExp(&t->next, first);
        SetPrev(&t->prev, last);
        SetPrev(&first->prev, t);
        SetNextInDoubleAggregationExp(&last->next, t);
    } else {
        SetNextInDoubleAggregationExp(&t->next, t);
        SetPrev(&t->prev, t);
        SetNextInDoubleAggregationExp(&s->last, t);
    }
    SetSourceInDoubleAggregationExp(t, s);
}

void DoubleAggregationExp::Remove(LinkInDoubleAggregationExp* t) {
    Check(t != nullptr, "t", kDoubleAggregationExpFile, 231);
    HeadInDoubleAggregationExp* s = t->source;
    Check(t && s, "t && t && s", kDoubleAggregationExpFile, 233);
    // Removing the sole child empties the owner; removing the last of several makes its
    // predecessor the last. Both need t's links intact.
    if (t->next == t)
        SetNextInDoubleAggregationExp(&s->last, nullptr);
    else if (s->last == t)
        SetNextInDoubleAggregationExp(&s->last, t->prev);
    // The neighbours are joined through t's own links, so those are cleared only afterwards. For a
    // sole child these two writes land on t itself.
    SetPrev(&NextOfInDoubleAggregationExp(t)->prev, t->prev);
    SetNextInDoubleAggregationExp(&t->prev->next, t->next);
    SetSourceInDoubleAggregationExp(t, nullptr);
    SetPrev(&t->prev, nullptr);
    SetNextInDoubleAggregationExp(&t->next, nullptr);
}

void DoubleAggregationExp::CheckParent(const HeadInDoubleAggregationExp* s) {
    Check(s != nullptr, "s", kDoubleAggregationExpFile, 258);
}

void DoubleAggregationExp::CheckChild(const LinkInDoubleAggregationExp* t) {
    // Even a sole child has non-null links, so a null in any of the three fields means t is not in
    // a ring.
    Check(t && t->source && t->next && t->prev, "t && t -> source && t -> next && t -> prev",
          kDoubleAggregationExpFile, 269);
}
