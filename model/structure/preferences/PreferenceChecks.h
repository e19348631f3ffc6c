#pragma once

#include <cstdint>
#include <initializer_list>

// The value checks of the preference records' IsValid: a loaded record whose
// value would reach a division or choose among kinds the program does not
// have is refused with its document.

inline bool Within(int32_t value, int32_t first, int32_t last) {
    return value >= first && value <= last;
}

inline bool OneOf(int32_t value, std::initializer_list<int32_t> choices) {
    for (int32_t choice : choices)
        if (value == choice) return true;
    return false;
}
