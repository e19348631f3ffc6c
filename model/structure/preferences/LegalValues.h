#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

// A run of consecutive values a record field may hold, first to last.
struct ValueRun {
    int32_t first;
    int32_t last;
};

// The values one field of a record may hold, as runs in ascending order: a
// plain range is one run, a list of codes ("1, 2, 4, 8 ... or 11") a run per
// code or per group of consecutive codes.
class LegalValues {
public:
    static constexpr size_t kMostRuns = 8;

    constexpr LegalValues(std::initializer_list<ValueRun> runs) {
        for (const ValueRun& run : runs)
            _runs[_count++] = run;
    }

    constexpr bool Holds(int32_t value) const {
        for (size_t i = 0; i < _count; ++i)
            if (value >= _runs[i].first && value <= _runs[i].last) return true;
        return false;
    }
    constexpr std::span<const ValueRun> Runs() const { return {_runs.data(), _count}; }
    constexpr int32_t Lowest() const { return _runs[0].first; }
    constexpr int32_t Highest() const { return _runs[_count - 1].last; }

private:
    std::array<ValueRun, kMostRuns> _runs{};
    size_t _count = 0;
};
