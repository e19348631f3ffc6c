#pragma once

#include "platform/AssertFailed.h"

// Checks of promises that the code keeps by construction and that cost time
// to verify: a walk along a ring's raw links that links and unlinks nothing,
// a memo scope whose cached answers do not change while it is held. They run
// in debug builds and in the build tree that runs the tests, where CMake
// defines ZUNA_DEBUG_CHECKS=1 (option ZUNA_DEBUG_CHECKS, on wherever the
// tests are built); a build without the tests (the program as released) has
// none of them, not even a branch.
#ifndef ZUNA_DEBUG_CHECKS
#ifdef NDEBUG
#define ZUNA_DEBUG_CHECKS 0
#else
#define ZUNA_DEBUG_CHECKS 1
#endif
#endif

inline constexpr bool kDebugChecks = ZUNA_DEBUG_CHECKS != 0;

// In builds with the checks: fails unless a memo's remembered answer is the
// one a fresh computation gives now (the memo's holder changed what it holds).
template <class Value, class Fresh>
inline void CheckHeldAnswer(const Value& remembered, Fresh fresh, const char* memo, int line) {
    if constexpr (kDebugChecks) Check(fresh() == remembered, memo, "memo scope held", line);
}
