#pragma once

#include <gtest/gtest.h>

#include <type_traits>

// The types of a typed-test list for which Keep<T>::value holds, as a list of
// its own: a test that applies to some of the types runs over just those,
// instead of compiling to an empty body for the others.
namespace kepttypes {

template <class T, class List> struct Prepend;
template <class T, class... Ts> struct Prepend<T, ::testing::Types<Ts...>> {
    using type = ::testing::Types<T, Ts...>;
};

template <template <class> class Keep, class... Ts> struct Filter { using type = ::testing::Types<>; };
template <template <class> class Keep, class T, class... Rest> struct Filter<Keep, T, Rest...> {
    using rest = typename Filter<Keep, Rest...>::type;
    using type = std::conditional_t<Keep<T>::value, typename Prepend<T, rest>::type, rest>;
};

template <template <class> class Keep, class List> struct FilterList;
template <template <class> class Keep, class... Ts> struct FilterList<Keep, ::testing::Types<Ts...>> {
    using type = typename Filter<Keep, Ts...>::type;
};

} // namespace kepttypes

template <template <class> class Keep, class List>
using KeptTypes = typename kepttypes::FilterList<Keep, List>::type;
