#pragma once

#include <type_traits>
#include <typeinfo>

// A downcast for the type tests that the walks of a score make for every
// symbol: when the object is exactly of the kind asked for, which is the
// common answer where it is used, a comparison of its type answers without
// the runtime library's search of the class hierarchy; otherwise the usual
// dynamic_cast decides. Kind derives from Base without virtual inheritance.
template <class Kind, class Base> Kind* KindCast(Base* object) {
    if (!object) return nullptr;
    if (typeid(*object) == typeid(Kind)) return static_cast<Kind*>(object);
    return dynamic_cast<Kind*>(object);
}

// The same for a test whose common answer is no, because the object is mostly
// exactly of one of the kinds Others, none of which is Kind or derives from
// it: comparisons of its type answer null for them, and an object exactly of
// the kind Kind is answered as by KindCast.
template <class Kind, class... Others, class Base> Kind* KindCastUnless(Base* object) {
    static_assert((!std::is_base_of_v<Kind, Others> && ...), "an object of kind Others is a Kind");
    if (!object) return nullptr;
    const std::type_info& type = typeid(*object);
    if (((type == typeid(Others)) || ...)) return nullptr;
    if (type == typeid(Kind)) return static_cast<Kind*>(object);
    return dynamic_cast<Kind*>(object);
}
