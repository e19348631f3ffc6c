#pragma once

#include <type_traits>

// The run-time kind test of a converting walk: As(object) gives the object as a
// To when it is one, null otherwise (and for null). From and To the same class:
// every object passes. To derived from From: a dynamic cast, which needs both
// classes complete and polymorphic where the walk is instantiated; a pair of
// classes with a cheaper kind test of its own specialises this template.
template <class From, class To> struct KindConversion {
    static To* As(From* object) {
        if constexpr (std::is_same_v<From, To>) {
            return object;
        } else {
            static_assert(std::is_base_of_v<From, To> && std::is_polymorphic_v<From>,
                          "a converting walk tests the kind of a polymorphic base");
            return dynamic_cast<To*>(object);
        }
    }
};
