#pragma once

#include "model/structure/iterators/CompositeIterator.h"

// A walk over grandchildren packaged as one stack object: the outer iterator,
// the inner iterator and the CompositeIterator that drives them, in that order.
// Outer is an Iterator over the whole walk's parent yielding the middle class
// M1 (a simple or a named composite iterator), Inner an Iterator whose parent
// is M2 (M1 or a class derived from M1) yielding the leaves; the middle
// coordinate M2Crd is the class that adds the M2 level. The four operations
// forward to the composite. Both members start unstarted: call Start or
// StartAt before the first step.
//
// An instance is one line, for example
//   class DocumentMeasureIterator : public NamedComposite<DocumentSystemIterator, SystemMeasureIterator> {};
template <class Outer, class Inner,
          class Kind = KindConversion<typename Outer::Child, typename Inner::Parent>>
class NamedComposite
    : public Iterator<typename Outer::Parent, typename Inner::Child, typename Inner::ChildCrd> {
public:
    using P = typename Outer::Parent;
    using M1 = typename Outer::Child;
    using M2 = typename Inner::Parent;
    using C = typename Inner::Child;
    using M1Crd = typename Outer::ChildCrd;
    using M2Crd = typename CrdLevel<M2>::Crd;
    using CCrd = typename Inner::ChildCrd;
    using Composite = CompositeIterator<P, M1, M2, C, M1Crd, M2Crd, CCrd, Kind>;

    NamedComposite() : _composite(&_outer, &_inner) {}
    NamedComposite(const NamedComposite&) = delete;
    NamedComposite& operator=(const NamedComposite&) = delete;
    ~NamedComposite() = default;

    void Start(CCrd& crd) override { _composite.Start(crd); }
    void StartAt(CCrd& crd) override { _composite.StartAt(crd); }
    C* Next() override { return _composite.Next(); }
    C* Previous() override { return _composite.Previous(); }

protected:
    // Starts the outer walk on parent and keeps crd, so that Next may be called
    // at once; the caller sees to it that crd's middle level is empty.
    NamedComposite(P* parent, CCrd& crd) : _outer(parent), _composite(&_outer, &_inner, &crd) {}

private:
    Outer _outer;
    Inner _inner;
    Composite _composite;
};
