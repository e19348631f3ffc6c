#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// A page-unit value computed in floating point, truncated toward zero as the
// drawing code truncates. Values beyond the 32-bit range (only a damaged stored
// position or size gets there) stop at its ends instead of being undefined.
inline int32_t TruncToPageUnits(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
