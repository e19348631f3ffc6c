#pragma once

// A copy of a member of a packed record, for a check: the gtest macros bind
// references to their arguments, and a member off its natural alignment must
// meet none.
template <class T> T PackedValue(T field) {
    return field;
}
