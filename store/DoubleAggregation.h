#pragma once

#include "store/DoubleAggregationExp.h"
#include "store/RoleConversion.h"

#include <type_traits>

// The double aggregation between pool objects (pointer-control kind 3): the
// owner part Top<k> (one pointer, the LAST child) and the member part Bot<k>
// (next, prev, source), with the container operations in DoubleAggregation<k>.
// Every link write passes the undo barrier. Parts are trivial (pool objects
// come zero filled, so children start unlinked, and the constructor that
// restores a loaded object's virtual tables must not touch its links) and are
// never copied. The typed roles TopT<C, n, k> and BotT<C, n, k> convert
// between a C and its part (a base of C, or a data member stated with ROLE_MEMBER).

#pragma pack(push, 2)

template <int k> struct Bot;

template <int k> struct Top : DoubleAggregationExp::Head {
    static_assert(k == 3, "double aggregations join pool objects (kind 3)");
    Top() = default;
    Top(const Top&) = delete;
    Top& operator=(const Top&) = delete;

    Bot<k>* Last() const { return static_cast<Bot<k>*>(last); }
    Bot<k>* First() const { return last ? Last()->Next() : nullptr; }
    bool IsEmpty() const { return last == nullptr; }
};

template <int k> struct Bot : DoubleAggregationExp::Link {
    static_assert(k == 3, "double aggregations join pool objects (kind 3)");
    Bot() = default;
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    Bot* Next() const { return static_cast<Bot*>(next); }
    Bot* Prev() const { return static_cast<Bot*>(prev); }
    Top<k>* Source() const { return static_cast<Top<k>*>(source); }
    bool IsLinked() const { return source != nullptr; }
};

template <class C, int n, int k> struct TopT : Top<k> {
    static TopT* PartOf(C* object) { return RolePartOf<TopT>(object); }
    static C* ObjectOf(Top<k>* part) { return RoleObjectOf<C>(static_cast<TopT*>(part)); }
};

template <class C, int n, int k> struct BotT : Bot<k> {
    static BotT* PartOf(C* object) { return RolePartOf<BotT>(object); }
    static C* ObjectOf(Bot<k>* part) { return RoleObjectOf<C>(static_cast<BotT*>(part)); }
};

#pragma pack(pop)

template <int k> struct DoubleAggregation {
    static_assert(k == 3, "double aggregations join pool objects (kind 3)");
    static Top<k>* Par(Bot<k>* t) { return static_cast<Top<k>*>(DoubleAggregationExp::Par(t)); }
    static void AddLast(Top<k>* s, Bot<k>* b) { DoubleAggregationExp::AddLast(s, b); }
    // after null: t becomes the first child.
    static void InsertAfter(Top<k>* s, Bot<k>* t, Bot<k>* after) {
        DoubleAggregationExp::InsertAfter(s, t, after);
    }
    static Bot<k>* Predecessor(Bot<k>* t) { return t ? t->Prev() : nullptr; }
    static void Remove(Bot<k>* t) { DoubleAggregationExp::Remove(t); }
};

static_assert(sizeof(Top<3>) == 4 && sizeof(Bot<3>) == 12);
static_assert(alignof(Bot<3>) == 2 && std::is_standard_layout_v<Bot<3>> && std::is_standard_layout_v<Top<3>>);
static_assert(std::is_trivially_default_constructible_v<Top<3>> &&
              std::is_trivially_default_constructible_v<Bot<3>>);
