#include "store/SingleCollectionExp.h"

#include "platform/AssertFailed.h"
#include "store/RingLinks.h"

namespace {
constexpr const char* kFile = "SingleCollectionExp";
constexpr PointerHook kHook = PointerHook::CollectionLink;
using Ring = RingLinks<SingleCollectionExp::Link, SingleCollectionExp::Head>;

// Whether t is one of the members of s, walking from the first to the last.
bool IsMember(SingleCollectionExp::Head* s, SingleCollectionExp::Link* t) {
    SingleCollectionExp::Link* last = s->last;
    if (!last) return false;
    SingleCollectionExp::Link* ptr = Ring::Follow(kHook, last);
    while (ptr && ptr != t && ptr != last)
        ptr = Ring::Follow(kHook, ptr);
    return ptr == t;
}
} // namespace

void SingleCollectionExp::AddLast(Head* s, Link* b) {
    Check(s && b && !b->next, "s && b && !(b -> next)", kFile, 159);
    Ring::Append(kHook, s, b);
}

SingleCollectionExp::Link* SingleCollectionExp::Next(Link* b) {
    Check(b != nullptr, "b", kFile, 191);
    return b->next;
}

SingleCollectionExp::Link* SingleCollectionExp::Predecessor(Link* b) {
    Check(b != nullptr, "b", kFile, 198);
    if (!b->next) return nullptr; // not linked: no ring to walk
    Link* pred = Ring::Walk(kHook, b);
    if (pred == b) Check(b->next == b, "s -> next == s", kFile, 203);
    return pred;
}

void SingleCollectionExp::Remove(Head* s, Link* t) {
    Check(t && s, "t && s", kFile, 210);
    Link* pred = Predecessor(t);
    Check(pred != nullptr, "tprev", kFile, 212);
    Check(IsMember(s, t), "ptr == t", kFile, 215);
    Ring::Bypass(kHook, s, t, pred);
    Ring::Write(kHook, &t->next, nullptr);
}

void SingleCollectionExp::CheckParent(const Head* s) {
    Check(s != nullptr, "s", kFile, 238);
}
