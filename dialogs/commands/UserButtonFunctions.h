#pragma once

#include <QString>

#include <cstdint>

// The 66 functions a user button of the main toolbar can run, in four
// groups: the editing, score, notes and tools menus. A function's code is its
// group's base plus its place in the group's list; it is also the id of the
// icon the button shows. Any other code names no function.
class UserButtonFunctions {
public:
    static constexpr int kGroups = 4;
    struct Group {
        int16_t base;
        int count;
        const char* const* names;
    };
    static const Group& GroupAt(int index);
    // The group of a code, -1 for a code that names no function.
    static int GroupOf(int16_t code);
    static bool IsValid(int16_t code) { return GroupOf(code) >= 0; }
    // The function's name as the set-up dialog lists it; empty for an invalid code.
    static QString Name(int16_t code);
};
