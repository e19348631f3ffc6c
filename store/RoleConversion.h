#pragma once

#include <cstddef>
#include <type_traits>

// Conversions between an object and one of its role parts (the parts through
// which it takes part in a relation), by the part's fixed position inside the
// object. A null object converts to a null part and a null part to a null
// object; nothing is ever searched.
//
// A role part is either a base of its class (the conversion is the ordinary
// one between a class and its non-virtual base) or a data member at a fixed
// offset. A typed role held as a data member states its offset once, after
// the class:
//   ROLE_MEMBER(Measure, _timeElements);
// Untyped role members (several of one type in one class) are converted with
// PartAt and ObjectAt and the member's offsetof, or through RoleAt, which
// gives such a member the PartOf / ObjectOf pair of a typed role.
template <class C, class Role> struct RoleOffset; // specialised by ROLE_MEMBER

#define ROLE_MEMBER(Class, member)                                                                           \
    template <> struct RoleOffset<Class, decltype(Class::member)> {                                          \
        static constexpr std::size_t value = offsetof(Class, member);                                        \
    }

template <class Part, class C> Part* PartAt(C* object, std::size_t offset) {
    return object ? reinterpret_cast<Part*>(reinterpret_cast<char*>(object) + offset) : nullptr;
}

template <class C, class Part> C* ObjectAt(Part* part, std::size_t offset) {
    return part ? reinterpret_cast<C*>(reinterpret_cast<char*>(part) - offset) : nullptr;
}

template <class Role, class C> Role* RolePartOf(C* object) {
    if constexpr (std::is_base_of_v<Role, C>)
        return static_cast<Role*>(object);
    else
        return PartAt<Role>(object, RoleOffset<C, Role>::value);
}

template <class C, class Role> C* RoleObjectOf(Role* part) {
    if constexpr (std::is_base_of_v<Role, C>)
        return static_cast<C*>(part);
    else
        return ObjectAt<C>(part, RoleOffset<C, Role>::value);
}

// The conversions of an untyped role member of C of type Part at a fixed offset,
// in the shape of a typed role: RoleAt<System, Top<3>, offsetof(System, _measures)>.
template <class C, class Part, std::size_t offset> struct RoleAt {
    static Part* PartOf(C* object) { return PartAt<Part>(object, offset); }
    static C* ObjectOf(Part* part) { return ObjectAt<C>(part, offset); }
};
