#include "store/DoubleAggregationExp.h"

#include "platform/AssertFailed.h"
#include "store/Unaligned.h"

namespace {

constexpr const char* kFile = "DoubleAggregationExp";
using Link = DoubleAggregationExp::Link;
using Head = DoubleAggregationExp::Head;

// The link fields are members of packed records: written through their bytes.
void SetNext(void* field, Link* value) {
    PointerHooks::WillWrite(PointerHook::DoubleAggregationNext, field);
    StoreUnaligned(field, value);
}
void SetPrev(void* field, Link* value) {
    PointerHooks::WillWrite(PointerHook::DoubleAggregationPrevious, field);
    StoreUnaligned(field, value);
}
void SetSource(Link* t, Head* s) {
    PointerHooks::WillWrite(PointerHook::DoubleAggregationNext, &t->source);
    t->source = s;
}
Link* NextOf(Link* x) {
    PointerHooks::CheckPointer(PointerHook::DoubleAggregationNext, x);
    return x->next;
}

} // namespace

Head* DoubleAggregationExp::Par(Link* t) {
    Check(t != nullptr, "b", kFile, 169);
    return t->source;
}

void DoubleAggregationExp::AddLast(Head* s, Link* b) {
    Check(s && b && !b->source, "s && b && !(b -> source)", kFile, 176);
    SetSource(b, s);
    Link* last = s->last;
    if (!last) {
        SetPrev(&b->prev, b);
        SetNext(&b->next, b);
    } else {
        Link* first = NextOf(last);
        SetPrev(&first->prev, b);
        SetNext(&b->next, first);
        SetPrev(&b->prev, last);
        SetNext(&last->next, b);
    }
    SetNext(&s->last, b);
}

void DoubleAggregationExp::InsertAfter(Head* s, Link* t, Link* after) {
    Check(t && s && t->source == nullptr, "t && s && par(t) == NULL", kFile, 192);
    // Inserting after a child of another owner would splice two rings together.
    Check(!after || after->source == s, "!after || par(after) == s", kFile, 193);
    Link* last = s->last;
    if (after) {
        SetNext(&t->next, NextOf(after));
        SetNext(&after->next, t);
        SetPrev(&t->next->prev, t);
        SetPrev(&t->prev, after);
        if (after == last) SetNext(&s->last, t);
    } else if (last) {
        Link* first = NextOf(last);
        SetNext(&t->next, first);
        SetPrev(&t->prev, last);
        SetPrev(&first->prev, t);
        SetNext(&last->next, t);
    } else {
        SetNext(&t->next, t);
        SetPrev(&t->prev, t);
        SetNext(&s->last, t);
    }
    SetSource(t, s);
}

void DoubleAggregationExp::Remove(Link* t) {
    Check(t != nullptr, "t", kFile, 231);
    Head* s = t->source;
    Check(t && s, "t && t && s", kFile, 233);
    if (t->next == t)
        SetNext(&s->last, nullptr);
    else if (s->last == t)
        SetNext(&s->last, t->prev);
    SetPrev(&NextOf(t)->prev, t->prev);
    SetNext(&t->prev->next, t->next);
    SetSource(t, nullptr);
    SetPrev(&t->prev, nullptr);
    SetNext(&t->next, nullptr);
}

void DoubleAggregationExp::CheckParent(const Head* s) {
    Check(s != nullptr, "s", kFile, 258);
}

void DoubleAggregationExp::CheckChild(const Link* t) {
    Check(t && t->source && t->next && t->prev, "t && t -> source && t -> next && t -> prev", kFile, 269);
}
