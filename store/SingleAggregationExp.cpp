/*
 * Links children into rings held by an owner and takes them out again, keeping a linked child's
 * source equal to its owner's head. A change of membership touches both the ring, through
 * RingLinks, and source, through WriteSource, under the hooks of the Family passed in. Source is
 * null while a child is in no ring, so adding demands a null source and removal a set one. Use the
 * same family for a link throughout, since it selects the hooks as well as the lines the checks
 * report.
 */
#include "store/SingleAggregationExp.h"

#include "platform/AssertFailed.h"
#include "store/RingLinks.h"

namespace {
constexpr const char* kSingleAggregationExpFile = "SingleAggregationExp";
using RingInSingleAggregationExp = RingLinks<SingleAggregationExp::Link, SingleAggregationExp::Head>;

// The hook gets the field's address before the store, while the old source is still there to be
// read.
void WriteSource(const SingleAggregationExp::Family& family, SingleAggregationExp::Link* t,
                 SingleAggregationExp::Head* s) {
    PointerHooks::WillWrite(family.source, &t->source);
    t->source = s;
}
} // namespace

// Values follow the field order of Family: three hooks, then ten check lines from parLine to
// setChildLine. Reordering either side alone would shift them without an error.
const SingleAggregationExp::Family SingleAggregationExp::kPool = {PointerHook::AggregationNext,
                                                                  PointerHook::AggregationSource,
                                                                  PointerHook::AggregationCursor,
                                                                  184,
                                                                  191,
                                                                  205,
                                                                  239,
                                                                  244,
                                                                  252,
                                                                  254,
                                                                  256,
                                                                  279,
                                                                  289};
// The transient family keeps the pool family's lines where it has none of its own.
const SingleAggregationExp::Family SingleAggregationExp::kTransient = {
    PointerHook::TransientAggregationNext,
    PointerHook::TransientAggregationSource,
    PointerHook::TransientAggregationCursor,
    23,
    30,
    205,
    78,
    83,
    91,
    93,
    95,
    118,
    289};

void SingleAggregationExp::AddLast(Head* s, Link* b, const Family& family) {
    // A set source means b already sits in a ring, and appending it again would break that ring.
    Check(s && b && !b->source, "s && b && !(b -> source)", kSingleAggregationExpFile, family.addLastLine);
    WriteSource(family, b, s);
    RingInSingleAggregationExp::Append(family.next, s, b);
}

void SingleAggregationExp::InsertAfter(Head* s, Link* t, Link* after, const Family& family) {
    Check(t && s && t->source == nullptr, "t && s && par(t) == NULL", kSingleAggregationExpFile,
          family.insertAfterLine);
    // Inserting after a child of another owner would splice two rings together.
    Check(!after || after->source == s, "!after || par(after) == s", kSingleAggregationExpFile,
          family.insertAfterLine + 1);
    RingInSingleAggregationExp::InsertAfter(family.next, s, t, after);
    WriteSource(family, t, s);
}

SingleAggregationExp::Link* SingleAggregationExp::Predecessor(Link* t, const Family& family) {
    Check(t && t->next, "b && b->next", kSingleAggregationExpFile, family.predecessorLine);
    Link* pred = RingInSingleAggregationExp::Walk(family.next, t);
    // In a ring A, B, C the predecessor of A is C, the last child. Getting t itself back is right
    // only for a lone child, whose next is t.
    if (pred == t) Check(t->next == t, "s -> next == s", kSingleAggregationExpFile, family.ringLine);
    return pred;
}

void SingleAggregationExp::Remove(Link* t, const Family& family) {
    Check(t != nullptr, "t", kSingleAggregationExpFile, family.removeLine);
    // Fetched before source is cleared below: Bypass needs the head, whose last must change when t
    // was the last child.
    Head* s = t->source;
    Check(t && s, "t && t && s", kSingleAggregationExpFile, family.removeOwnerLine);
    Link* pred = Predecessor(t, family);
    Check(pred != nullptr, "tprev", kSingleAggregationExpFile, family.removePredecessorLine);
    RingInSingleAggregationExp::Bypass(family.next, s, t, pred);
    // With source and next both null, t counts as unlinked again: AddLast accepts it and
    // CheckChild refuses it.
    WriteSource(family, t, nullptr);
    RingInSingleAggregationExp::Write(family.next, &t->next, nullptr);
}

void SingleAggregationExp::RemoveAfter(Link* t, Link* pred, const Family& family) {
    Check(t != nullptr, "t", kSingleAggregationExpFile, family.removeLine);
    Head* s = t->source;
    Check(t && s, "t && t && s", kSingleAggregationExpFile, family.removeOwnerLine);
    // One comparison replaces the walk. A lone child is passed as its own pred, since its next is
    // itself.
    Check(pred != nullptr && pred->next == t, "tprev", kSingleAggregationExpFile,
          family.removePredecessorLine);
    RingInSingleAggregationExp::Bypass(family.next, s, t, pred);
    WriteSource(family, t, nullptr);
    RingInSingleAggregationExp::Write(family.next, &t->next, nullptr);
}

void SingleAggregationExp::CheckParent(const Head* s, const Family& family) {
    Check(s != nullptr, "s", kSingleAggregationExpFile, family.setParentLine);
}

// The aggregation cursor calls this before it follows source, so a child in no ring is caught
// here.
void SingleAggregationExp::CheckChild(const Link* t, const Family& family) {
    Check(t && t->source && t->next, "t && t -> source && t -> next", kSingleAggregationExpFile,
          family.setChildLine);
}
