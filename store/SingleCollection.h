#pragma once

#include "store/RoleConversion.h"
#include "store/SingleCollectionExp.h"

#include <type_traits>

// The single collection between pool objects (pointer-control kind 3): the
// owner part Top3<k> (one pointer, the LAST member) and the member part Bot3<k>
// (next only: a member does not know its owner), with the container operations
// in SingleCollection<k>. Every link write passes the undo barrier. Parts are
// trivial (pool objects come zero filled, so members start unlinked, and the
// constructor that restores a loaded object's virtual tables must not touch
// its links) and are never copied. The typed roles Top3T<C, n, k> and
// Bot3T<C, n, k> convert between a C and its part.

#pragma pack(push, 2)

template <int k> struct Bot3;

template <int k> struct Top3 : SingleCollectionExp::Head {
    static_assert(k == 3, "single collections join pool objects (kind 3)");
    Top3() = default;
    Top3(const Top3&) = delete;
    Top3& operator=(const Top3&) = delete;

    Bot3<k>* Last() const { return static_cast<Bot3<k>*>(last); }
    Bot3<k>* First() const { return last ? Last()->Next() : nullptr; }
    bool IsEmpty() const { return last == nullptr; }
};

template <int k> struct Bot3 : SingleCollectionExp::Link {
    static_assert(k == 3, "single collections join pool objects (kind 3)");
    Bot3() = default;
    Bot3(const Bot3&) = delete;
    Bot3& operator=(const Bot3&) = delete;

    Bot3* Next() const { return static_cast<Bot3*>(next); }
    bool IsLinked() const { return next != nullptr; }
};

template <class C, int n, int k> struct Top3T : Top3<k> {
    static Top3T* PartOf(C* object) { return RolePartOf<Top3T>(object); }
    static C* ObjectOf(Top3<k>* part) { return RoleObjectOf<C>(static_cast<Top3T*>(part)); }
};

template <class C, int n, int k> struct Bot3T : Bot3<k> {
    static Bot3T* PartOf(C* object) { return RolePartOf<Bot3T>(object); }
    static C* ObjectOf(Bot3<k>* part) { return RoleObjectOf<C>(static_cast<Bot3T*>(part)); }
};

#pragma pack(pop)

template <int k> struct SingleCollection {
    static_assert(k == 3, "single collections join pool objects (kind 3)");
    static void AddLast(Top3<k>* s, Bot3<k>* b) { SingleCollectionExp::AddLast(s, b); }
    static Bot3<k>* Next(Bot3<k>* b) { return static_cast<Bot3<k>*>(SingleCollectionExp::Next(b)); }
    static Bot3<k>* Predecessor(Bot3<k>* b) {
        return static_cast<Bot3<k>*>(SingleCollectionExp::Predecessor(b));
    }
    // t must be a member of s.
    static void Remove(Top3<k>* s, Bot3<k>* t) { SingleCollectionExp::Remove(s, t); }
};

static_assert(sizeof(Top3<3>) == 4 && sizeof(Bot3<3>) == 4);
static_assert(alignof(Bot3<3>) == 2 && std::is_standard_layout_v<Bot3<3>> &&
              std::is_standard_layout_v<Top3<3>>);
static_assert(std::is_trivially_default_constructible_v<Top3<3>> &&
              std::is_trivially_default_constructible_v<Bot3<3>>);
