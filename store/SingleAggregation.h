#pragma once

#include "store/RoleConversion.h"
#include "store/SingleAggregationExp.h"

#include <type_traits>

// The single aggregation of pointer-control kind k: the owner part Top2<k>
// (one pointer, the LAST child) and the member part Bot2<k> (next, source),
// with the container operations in SingleAggregation<k>. Kind 3 joins pool
// objects (every link write passes the undo barrier), kind 1 transient objects
// (pointers are checked for null before they are followed).
//
// Parts of kind 3 are trivial: pool objects come zero filled, so their parts
// start unlinked, the constructor that restores a loaded object's virtual
// tables must not touch its links, and the pool hooks have nothing to register
// or release. Parts of kind 1 start null and register and release their fields
// with their hooks. Parts are never copied: a copied link would corrupt a ring.
//
// The typed roles Top2T<C, n, k> and Bot2T<C, n, k> convert between a C and its
// part (a base of C, or a data member stated with ROLE_MEMBER).

template <int k> struct SingleAggregationFamily {
    static_assert(k == 1 || k == 3,
                  "single aggregations join pool objects (kind 3) or transient objects (kind 1)");
    static const SingleAggregationExp::Family& Get() {
        return k == 3 ? SingleAggregationExp::kPool : SingleAggregationExp::kTransient;
    }
};

#pragma pack(push, 2)

template <int k> struct Bot2;

// The words of the two parts and their registration: kind 3 plain (trivial),
// other kinds starting null and registered with their hooks for their life.
// Chosen as a base rather than through constrained special members, which
// not every compiler of the project overloads.
namespace SingleAggregationParts {
struct PoolHead : SingleAggregationExp::Head {};
template <int k> struct TransientHead : SingleAggregationExp::Head {
    TransientHead() {
        last = nullptr;
        PointerHooks::Register(SingleAggregationFamily<k>::Get().next, &last);
    }
    ~TransientHead() { PointerHooks::Release(SingleAggregationFamily<k>::Get().next, &last); }
    TransientHead(const TransientHead&) = delete;
    TransientHead& operator=(const TransientHead&) = delete;
};
struct PoolLink : SingleAggregationExp::Link {};
template <int k> struct TransientLink : SingleAggregationExp::Link {
    TransientLink() {
        next = nullptr;
        source = nullptr;
        PointerHooks::Register(SingleAggregationFamily<k>::Get().next, &next);
        PointerHooks::Register(SingleAggregationFamily<k>::Get().source, &source);
    }
    // Releases the link fields, source first; the child must have been unlinked before.
    ~TransientLink() {
        PointerHooks::Release(SingleAggregationFamily<k>::Get().source, &source);
        PointerHooks::Release(SingleAggregationFamily<k>::Get().next, &next);
    }
    TransientLink(const TransientLink&) = delete;
    TransientLink& operator=(const TransientLink&) = delete;
};
template <int k> using Head = std::conditional_t<k == 3, PoolHead, TransientHead<k>>;
template <int k> using Link = std::conditional_t<k == 3, PoolLink, TransientLink<k>>;
} // namespace SingleAggregationParts

template <int k> struct Top2 : SingleAggregationParts::Head<k> {
    Top2() = default;
    Top2(const Top2&) = delete;
    Top2& operator=(const Top2&) = delete;

    Bot2<k>* Last() const { return static_cast<Bot2<k>*>(this->last); }
    Bot2<k>* First() const { return this->last ? Last()->Next() : nullptr; }
    bool IsEmpty() const { return this->last == nullptr; }
};

template <int k> struct Bot2 : SingleAggregationParts::Link<k> {
    Bot2() = default;
    Bot2(const Bot2&) = delete;
    Bot2& operator=(const Bot2&) = delete;

    Bot2* Next() const { return static_cast<Bot2*>(this->next); }
    Top2<k>* Source() const { return static_cast<Top2<k>*>(this->source); }
    bool IsLinked() const { return this->source != nullptr; }
};

template <class C, int n, int k> struct Top2T : Top2<k> {
    static Top2T* PartOf(C* object) { return RolePartOf<Top2T>(object); }
    static C* ObjectOf(Top2<k>* part) { return RoleObjectOf<C>(static_cast<Top2T*>(part)); }
};

template <class C, int n, int k> struct Bot2T : Bot2<k> {
    static Bot2T* PartOf(C* object) { return RolePartOf<Bot2T>(object); }
    static C* ObjectOf(Bot2<k>* part) { return RoleObjectOf<C>(static_cast<Bot2T*>(part)); }
};

#pragma pack(pop)

template <int k> struct SingleAggregation {
    static Top2<k>* Par(Bot2<k>* t) {
        return static_cast<Top2<k>*>(SingleAggregationExp::Par(t, SingleAggregationFamily<k>::Get()));
    }
    static void AddLast(Top2<k>* s, Bot2<k>* b) {
        SingleAggregationExp::AddLast(s, b, SingleAggregationFamily<k>::Get());
    }
    // after null: t becomes the first child.
    static void InsertAfter(Top2<k>* s, Bot2<k>* t, Bot2<k>* after) {
        SingleAggregationExp::InsertAfter(s, t, after, SingleAggregationFamily<k>::Get());
    }
    static Bot2<k>* Predecessor(Bot2<k>* t) {
        return static_cast<Bot2<k>*>(SingleAggregationExp::Predecessor(t, SingleAggregationFamily<k>::Get()));
    }
    static void Remove(Bot2<k>* t) { SingleAggregationExp::Remove(t, SingleAggregationFamily<k>::Get()); }
    // pred is t's predecessor: no walk of the ring.
    static void RemoveAfter(Bot2<k>* t, Bot2<k>* pred) {
        SingleAggregationExp::RemoveAfter(t, pred, SingleAggregationFamily<k>::Get());
    }
};

static_assert(sizeof(Top2<3>) == 4 && sizeof(Bot2<3>) == 8 && sizeof(Top2<1>) == 4 && sizeof(Bot2<1>) == 8);
static_assert(alignof(Bot2<3>) == 2 && std::is_standard_layout_v<Bot2<3>> &&
              std::is_standard_layout_v<Top2<3>>);
static_assert(std::is_trivially_default_constructible_v<Top2<3>> &&
              std::is_trivially_default_constructible_v<Bot2<3>> &&
              std::is_trivially_destructible_v<Bot2<3>>);
