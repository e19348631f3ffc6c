#pragma once

#include "store/CursorWalk.h"
#include "store/PointerHooks.h"
#include "store/RingEdits.h"

#include <cstdint>

// The stepping shared by every relation cursor. A cursor holds four pointers
// to member link parts: first, last (cached when the walk starts), forward
// (what the next forward step yields) and backward (what the next backward
// step yields). It owns nothing. Next and Previous do not wrap past the ends;
// after running off one end, a step the other way yields the end child again.
// In a range-for the cursor walks forwards from where it stands (CursorWalk).
//
// Traits name the link and head types, the cursor hook of the container
// family, how to follow a link (Next), how to find its predecessor, and the
// check of a walk's start. Every field write is announced to the cursor hook,
// every pointer is checked by it before the cursor reads through it, and the
// fields are registered at construction and released at destruction.
template <class Traits> class RelationCursor {
public:
    using Link = typename Traits::Link;
    using Head = typename Traits::Head;

    RelationCursor() { RegisterFields(); }
    RelationCursor(const RelationCursor& other)
        : _first(other._first), _last(other._last), _forward(other._forward), _backward(other._backward),
          _yielded(other._yielded), _yieldedAt(other._yieldedAt) {
        RegisterFields();
    }
    RelationCursor& operator=(const RelationCursor& other) {
        Set(&_first, other._first);
        Set(&_last, other._last);
        Set(&_forward, other._forward);
        Set(&_backward, other._backward);
        _yielded = other._yielded;
        _yieldedAt = other._yieldedAt;
        return *this;
    }
    ~RelationCursor() { ReleaseFields(); }

    // Starts a walk over the children of s: Next yields the first child, Previous the last.
    void SetParent(Head* s) {
        Traits::CheckParent(s);
        StartFromLast(s->Last());
    }

    // The integer argument is the shape of a postfix step; it is ignored.
    Link* Next(int = 0) {
        Link* r = _forward;
        Set(&_backward, r ? PredecessorOfForward(r) : _last);
        Set(&_forward, r ? NextOf(r) : nullptr);
        if (r == _last) Set(&_forward, nullptr);
        _yielded = r;
        _yieldedAt = RingEdits::Count();
        return r;
    }
    Link* Previous(int = 0) {
        _yielded = nullptr;
        Link* r = _backward;
        Set(&_forward, r ? NextOf(r) : _first);
        Set(&_backward, r ? PredecessorOf(r) : nullptr);
        if (r == _first) Set(&_backward, nullptr);
        return r;
    }

    CursorWalk<RelationCursor> begin() { return CursorWalk<RelationCursor>(*this); }
    std::default_sentinel_t end() const { return {}; }

    Link* First() const { return _first; }
    Link* Last() const { return _last; }
    Link* Forward() const { return _forward; }
    Link* Backward() const { return _backward; }

    // Releases the four fields through the cursor hook, last field first.
    void ReleaseFields() {
        PointerHooks::Release(Traits::kHook, &_backward);
        PointerHooks::Release(Traits::kHook, &_forward);
        PointerHooks::Release(Traits::kHook, &_last);
        PointerHooks::Release(Traits::kHook, &_first);
    }

protected:
    void StartFromLast(Link* last) {
        // The first child follows the last in the ring: until a ring changes,
        // the last child is the predecessor of the first step's child, as if
        // a forward step had just yielded it.
        _yielded = last;
        _yieldedAt = RingEdits::Count();
        Set(&_last, last);
        Set(&_first, last ? NextOf(last) : nullptr);
        Set(&_forward, _first);
        Set(&_backward, _last);
    }

    // Places the started cursor on its child t: forward leads to the child
    // after t, backward to the child before it, null past either end.
    void StandOn(Link* t) {
        _yielded = nullptr;
        bool isFirst = t == _first;
        bool isLast = t == _last;
        Set(&_forward, isLast ? nullptr : NextOf(t));
        Set(&_backward, isFirst ? nullptr : PredecessorOf(t));
    }

private:
    void RegisterFields() {
        PointerHooks::Register(Traits::kHook, &_first);
        PointerHooks::Register(Traits::kHook, &_last);
        PointerHooks::Register(Traits::kHook, &_forward);
        PointerHooks::Register(Traits::kHook, &_backward);
    }
    static void Set(Link** field, Link* value) {
        PointerHooks::WillWrite(Traits::kHook, field);
        *field = value;
    }
    static Link* NextOf(Link* x) {
        PointerHooks::CheckPointer(Traits::kHook, x);
        return Traits::Next(x);
    }
    // The predecessor of r, which the cursor yields now. When the last step
    // was a forward one that yielded p and set forward to p's next, and no
    // ring has changed since, p is that predecessor: a forward walk then costs
    // one ring walk in all rather than one per step.
    Link* PredecessorOfForward(Link* r) {
        if (_yielded && _yieldedAt == RingEdits::Count()) return _yielded;
        return PredecessorOf(r);
    }
    static Link* PredecessorOf(Link* x) {
        PointerHooks::CheckPointer(Traits::kHook, x);
        return Traits::Predecessor(x);
    }

    Link* _first = nullptr;
    Link* _last = nullptr;
    Link* _forward = nullptr;
    Link* _backward = nullptr;
    // The child the last forward step yielded (the last child when a walk
    // starts, null after any other move), and the ring edit count then; a
    // plain memo, not a link of the relation.
    Link* _yielded = nullptr;
    uint32_t _yieldedAt = 0;
};
