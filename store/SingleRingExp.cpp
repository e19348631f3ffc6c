#include "store/SingleRingExp.h"

#include "platform/AssertFailed.h"
#include "store/RingLinks.h"

namespace {
constexpr const char* kFile = "SingleRingExp";
using Ring = RingLinks<SingleRingExp::Link, SingleRingExp::Head>;
} // namespace

void SingleRingExp::AddLast(Head* head, Link* t, PointerHook hook) {
    Check(t && t->next == nullptr, "t && t->next == NULL", kFile, 55);
    Ring::Append(hook, head, t);
}

void SingleRingExp::InsertAfter(Head* head, Link* t, Link* after, PointerHook hook) {
    Check(t && t->next == nullptr, "t && (Elem<1>*)t->next == NULL", kFile, 29);
    Ring::InsertAfter(hook, head, t, after);
}

void SingleRingExp::Remove(Head* head, Link* t, PointerHook hook) {
    Check(t && t->next, "t && t->next", kFile, 81);
    Link* pred = t->next == t ? t : Predecessor(t, hook);
    Ring::Bypass(hook, head, t, pred);
    Ring::Write(hook, &t->next, nullptr);
}

SingleRingExp::Link* SingleRingExp::Predecessor(Link* t, PointerHook hook) {
    Check(t && t->next, "b && b->next", kFile, 71);
    Link* pred = Ring::Walk(hook, t);
    Check(pred != nullptr, "b && b->next", kFile, 71);
    return pred;
}
