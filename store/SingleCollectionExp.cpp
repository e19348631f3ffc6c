/*
 * Keeps rings whose members store only next, so the head given by the caller is the only way to
 * tell whose member a link is. A null next stands for unlinked. Remove walks the ring for the
 * predecessor, walks again from the head to confirm membership, and only then changes links.
 */
#include "store/SingleCollectionExp.h"

#include "platform/AssertFailed.h"
#include "store/RingLinks.h"

namespace {
constexpr const char* kSingleCollectionExpFile = "SingleCollectionExp";
constexpr PointerHook kHook = PointerHook::CollectionLink;
using RingInSingleCollectionExp = RingLinks<SingleCollectionExp::Link, SingleCollectionExp::Head>;

// Whether t is one of the members of s, walking from the first to the last.
bool IsMember(SingleCollectionExp::Head* s, SingleCollectionExp::Link* t) {
    SingleCollectionExp::Link* last = s->last;
    if (!last) return false;
    SingleCollectionExp::Link* ptr = RingInSingleCollectionExp::Follow(kHook, last);
    // For members A, B, C and t = C this visits A, B, C and answers true; a t from another ring
    // ends at C and answers false.
    while (ptr && ptr != t && ptr != last)
        ptr = RingInSingleCollectionExp::Follow(kHook, ptr);
    return ptr == t;
}
} // namespace

void SingleCollectionExp::AddLast(Head* s, Link* b) {
    // Even a lone member has a next, itself, so a null next proves that b is in no ring.
    Check(s && b && !b->next, "s && b && !(b -> next)", kSingleCollectionExpFile, 159);
    RingInSingleCollectionExp::Append(kHook, s, b);
}

SingleCollectionExp::Link* SingleCollectionExp::Next(Link* b) {
    Check(b != nullptr, "b", kSingleCollectionExpFile, 191);
    return b->next;
}

SingleCollectionExp::Link* SingleCollectionExp::Predecessor(Link* b) {
    Check(b != nullptr, "b", kSingleCollectionExpFile, 198);
    if (!b->next) return nullptr; // not linked: no ring to walk
    Link* pred = RingInSingleCollectionExp::Walk(kHook, b);
    if (pred == b) Check(b->next == b, "s -> next == s", kSingleCollectionExpFile, 203);
    return pred;
}

void SingleCollectionExp::Remove(Head* s, Link* t) {
    Check(t && s, "t && s", kSingleCollectionExpFile, 210);
    Link* pred = Predecessor(t);
    // A null pred means t was not linked.
    Check(pred != nullptr, "tprev", kSingleCollectionExpFile, 212);
    Check(IsMember(s, t), "ptr == t", kSingleCollectionExpFile, 215);
    RingInSingleCollectionExp::Bypass(kHook, s, t, pred);
    RingInSingleCollectionExp::Write(kHook, &t->next, nullptr);
}

void SingleCollectionExp::CheckParent(const Head* s) {
    Check(s != nullptr, "s", kSingleCollectionExpFile, 238);
}
