#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>

// A forward walk over a cursor in a range-for: each element is what the
// cursor's Next() yields, and the walk ends at the first null, so the order,
// the start (wherever the cursor stands) and the end are those of the loop
// `while (C* c = cursor.Next())`. The walk holds the cursor by reference and
// steps it: it is an input range, walked once.
//
// A relation cursor reads its next child while yielding the current one, so
// the body may unlink the element it is on (and delete it): the walk goes on
// with the element that followed it.
template <class Cursor> class CursorWalk {
public:
    using value_type = decltype(std::declval<Cursor&>().Next());
    using difference_type = std::ptrdiff_t;
    static_assert(std::is_pointer_v<value_type>, "a cursor yields pointers and null at its end");

    explicit CursorWalk(Cursor& cursor) : _cursor(&cursor), _current(cursor.Next()) {}

    value_type operator*() const { return _current; }
    CursorWalk& operator++() {
        _current = _cursor->Next();
        return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const CursorWalk& walk, std::default_sentinel_t) {
        return walk._current == nullptr;
    }

private:
    Cursor* _cursor;
    value_type _current;
};
