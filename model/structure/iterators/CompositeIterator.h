#pragma once

#include "model/structure/coordinates/CrdLevel.h"
#include "model/structure/coordinates/KindConversion.h"
#include "model/structure/iterators/Iterator.h"
#include "platform/AssertFailed.h"

#include <type_traits>

// A walk over the grandchildren C of a P, composed of an outer iterator over
// the middle elements (yielding M1, driven by an M1Crd) and an inner iterator
// over the children of each middle element (a parent of class M2, driven by
// the leaf coordinate CCrd). It keeps the caller's coordinate in step: the
// outer iterator gets the M1Crd part of the same coordinate, the composite
// writes each middle element into the M2 level and each leaf into the C level,
// so after every step the coordinate names the yielded leaf with its whole
// path. Composites are Iterators, so they nest, all levels writing into one
// coordinate.
//
// M2 is M1, or a class derived from M1: then the walk converts, passing over
// middle elements that are not M2 (Kind::As gives null for them), for example
// the measure symbols that are not chord symbols. Middle elements without
// children are passed over in both directions; a backward walk enters each
// middle element at its last child.
//
// The composite owns neither iterator nor the coordinate, which must outlive
// the walk. A step before Start or StartAt is a consistency failure ("_crd").
template <class P, class M1, class M2, class C, class M1Crd, class M2Crd, class CCrd,
          class Kind = KindConversion<M1, M2>>
class CompositeIterator : public Iterator<P, C, CCrd> {
    static_assert(std::is_base_of_v<M1Crd, M2Crd> && std::is_base_of_v<M2Crd, CCrd>,
                  "the leaf coordinate holds the middle coordinates as its base parts");
    static_assert(std::is_base_of_v<typename CrdLevel<M2>::Crd, M2Crd>, "M2Crd holds the middle level");

public:
    using Outer = Iterator<P, M1, M1Crd>;
    using Inner = Iterator<M2, C, CCrd>;

    CompositeIterator(Outer* outer, Inner* inner, CCrd* crd = nullptr)
        : _outer(outer), _inner(inner), _crd(crd) {}
    CompositeIterator(const CompositeIterator&) = delete;
    CompositeIterator& operator=(const CompositeIterator&) = delete;
    ~CompositeIterator() = default;

    // Starts on the P that crd names; every level of crd below P is null afterwards.
    void Start(CCrd& crd) override {
        _crd = &crd;
        CrdLevel<C>::Set(crd, nullptr);
        // A middle element left in crd would be taken for the current one, and
        // the inner iterator stepped from wherever an earlier walk left it.
        SetMiddle(nullptr);
        _outer->Start(crd);
    }

    // Continues after crd's leaf: first the following leaves of crd's middle
    // element, then those of the following middle elements. The leaf must be
    // set and linked (the inner iterator's placing checks it).
    void StartAt(CCrd& crd) override {
        _crd = &crd;
        _outer->StartAt(crd);
        _inner->StartAt(crd);
    }

    C* Next() override {
        Check(_crd != nullptr, "_crd", "Iterator", 32);
        return Step(true);
    }
    C* Previous() override {
        Check(_crd != nullptr, "_crd", "Iterator", 69);
        return Step(false);
    }

private:
    C* Step(bool forward) {
        M2* middle = CrdLevel<M2>::Get(MiddleCrd());
        if (!middle && (middle = AdvanceMiddle(forward))) {
            CrdLevel<C>::Set(*_crd, nullptr);
            _inner->Start(*_crd);
        }
        if (!middle) return nullptr;
        for (;;) {
            C* leaf = forward ? _inner->Next() : _inner->Previous();
            CrdLevel<C>::Set(*_crd, leaf);
            if (leaf) return leaf;
            if (!AdvanceMiddle(forward)) return nullptr;
            _inner->Start(*_crd);
        }
    }

    // Steps the outer walk to its next M2 element (null at its end) and writes it into the middle level.
    M2* AdvanceMiddle(bool forward) {
        M2* middle = nullptr;
        while (M1* element = forward ? _outer->Next() : _outer->Previous())
            if ((middle = Kind::As(element))) break;
        SetMiddle(middle);
        return middle;
    }

    M2Crd& MiddleCrd() { return *_crd; }
    void SetMiddle(M2* middle) { CrdLevel<M2>::Set(MiddleCrd(), middle); }

    Outer* _outer;
    Inner* _inner;
    CCrd* _crd;
};
