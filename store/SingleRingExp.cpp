/*
 * Adds and removes elements of rings whose head points at the last element, passing the caller's
 * hook on to RingLinks. An element in no ring has a null next, which adding demands and Remove
 * restores.
 */
#include "store/SingleRingExp.h"

#include "platform/AssertFailed.h"
#include "store/RingLinks.h"

namespace {
constexpr const char* kSingleRingExpFile = "SingleRingExp";
using RingInSingleRingExp = RingLinks<SingleRingExp::Link, SingleRingExp::Head>;
} // namespace

void SingleRingExp::AddLast(Head* head, Link* t, PointerHook hook) {
    Check(t && t->next == nullptr, "t && t->next == NULL", kSingleRingExpFile, 55);
    RingInSingleRingExp::Append(hook, head, t);
}

void SingleRingExp::InsertAfter(Head* head, Link* t, Link* after, PointerHook hook) {
    Check(t && t->next == nullptr, "t && (Elem<1>*)t->next == NULL", kSingleRingExpFile, 29);
    RingInSingleRingExp::InsertAfter(hook, head, t, after);
}

void SingleRingExp::Remove(Head* head, Link* t, PointerHook hook) {
    Check(t && t->next, "t && t->next", kSingleRingExpFile, 81);
    // A lone element is its own predecessor, so the walk is skipped; otherwise its cost grows with
    // the ring's length.
    Link* pred = t->next == t ? t : Predecessor(t, hook);
    RingInSingleRingExp::Bypass(hook, head, t, pred);
    RingInSingleRingExp::Write(hook, &t->next, nullptr);
}

SingleRingExp::Link* SingleRingExp::Predecessor(Link* t, PointerHook hook) {
    Check(t && t->next, "b && b->next", kSingleRingExpFile, 71);
    Link* pred = RingInSingleRingExp::Walk(hook, t);
    Check(pred != nullptr, "b && b->next", kSingleRingExpFile, 71);
    return pred;
}
