#pragma once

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
