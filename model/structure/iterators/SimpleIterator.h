#pragma once

#include "model/structure/coordinates/CrdLevel.h"
#include "model/structure/iterators/Iterator.h"
#include "model/structure/iterators/TypedCursor.h"

#include <type_traits>

// Which placing StartAt uses: the child alone, or the parent first (ignored by
// the cursor), in which case StartAt reads the parent from a copy of the
// coordinate's parent level, and the copy runs that coordinate's checks.
enum class SetChildForm { Child, ParentChild };

// An Iterator over the children of relation R (see TypedCursor.h for what a
// relation type provides), driven by a coordinate CCrd of the child level. It
// holds one relation cursor and no coordinate: Start and StartAt read the
// coordinate, Next and Previous never write it. The relation's container must
// allow placing on a child (an aggregation), since StartAt places the cursor.
//
// An instance is one line, for example
//   class PageSystemIterator
//       : public SimpleIterator<PageSystemRel, SystemCrd, SetChildForm::ParentChild> {
//       using SimpleIterator::SimpleIterator;
//   };
template <class R, class CCrd, SetChildForm form = SetChildForm::Child>
class SimpleIterator : public Iterator<typename R::Parent, typename R::Child, CCrd> {
public:
    using P = typename R::Parent;
    using C = typename R::Child;
    using ParentCrd = typename CrdLevel<P>::Crd;
    static_assert(std::is_base_of_v<typename CrdLevel<C>::Crd, CCrd> && std::is_base_of_v<ParentCrd, CCrd>,
                  "the child coordinate holds the child level and the parent level");
    static_assert(PlaceableRelation<R>,
                  "StartAt places the cursor on a child: the relation is an aggregation");

    SimpleIterator() = default;
    explicit SimpleIterator(P* parent) : _cursor(parent) {}
    SimpleIterator(const SimpleIterator&) = default;
    SimpleIterator& operator=(const SimpleIterator&) = default;
    ~SimpleIterator() = default;

    void SetParent(P* parent) { _cursor.SetParent(parent); }
    void SetChild(C* child) { _cursor.SetChild(child); }
    void SetChild(P* parent, C* child) { _cursor.SetChild(parent, child); }

    // Starts on the parent that crd names at its parent level and clears crd's child level.
    void Start(CCrd& crd) override {
        SetParent(CrdLevel<P>::Get(crd));
        CrdLevel<C>::Set(crd, nullptr);
    }

    // Places the walk on the child that crd names.
    void StartAt(CCrd& crd) override {
        if constexpr (form == SetChildForm::ParentChild) {
            const ParentCrd parentCrd(crd);
            SetChild(CrdLevel<P>::Get(parentCrd), CrdLevel<C>::Get(crd));
        } else {
            SetChild(CrdLevel<C>::Get(crd));
        }
    }

    C* Next() override { return _cursor.Next(0); }
    C* Previous() override { return _cursor.Previous(0); }

private:
    TypedCursor<R> _cursor;
};
