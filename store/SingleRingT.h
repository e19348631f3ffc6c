#pragma once

#include "store/RoleConversion.h"
#include "store/SingleRing.h"
#include "store/SingleRingCursor.h"
#include "store/TrackedAllocation.h"

#include <type_traits>

// The typed ring roles: ElemT<C, n, k> is the element part of a C, and
// SingleRingT<C, n, k> the head of a ring of C objects. n only makes the role
// types of a class distinct. A C's element part is its Elem<k> base, or, when
// C holds its ElemT as a data member, that member (ROLE_MEMBER).

#pragma pack(push, 2)

template <class C, int n, int k> struct ElemT : Elem<k> {
    using Elem<k>::Elem;

    static Elem<k>* PartOf(C* object) {
        if constexpr (std::is_base_of_v<Elem<k>, C>)
            return object;
        else
            return RolePartOf<ElemT>(object);
    }
    static C* ObjectOf(Elem<k>* part) {
        if constexpr (std::is_base_of_v<Elem<k>, C>)
            return static_cast<C*>(part);
        else
            return RoleObjectOf<C>(static_cast<ElemT*>(part));
    }
};

template <class C, int n, int k> struct SingleRingT : SingleRing<k> {
    using Part = ElemT<C, n, k>;

    // Appends the object's element part (a null object reaches the ring as a null part and fails there).
    static void AddLastObject(SingleRingT* head, C* object) {
        SingleRing<k>::AddLast(head, Part::PartOf(object));
    }

    // Calls f on every object of the ring, in ring order from the first.
    template <class F> static void ForEach(SingleRingT* head, F&& f) {
        for (Elem<k>* element : SingleRingCursor<k>(head))
            f(Part::ObjectOf(element));
    }

    // Takes every element out of the ring and releases its object, which was
    // made with TrackedCreate, with TrackedDelete; the head is left empty.
    static void DeleteAll(SingleRingT* head) {
        for (Elem<k>* element : SingleRingCursor<k>(head)) { // the cursor holds the next element already
            SingleRing<k>::Remove(head, element);
            TrackedDelete(Part::ObjectOf(element));
        }
    }

    C* LastObject() const { return Part::ObjectOf(this->Last()); }
    C* FirstObject() const { return Part::ObjectOf(this->First()); }
};

#pragma pack(pop)
