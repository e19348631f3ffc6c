/*
 * Writes the failed check to standard error, empty text standing for null pointers, then aborts.
 */
#include "platform/AssertFailed.h"

#include <cstdio>
#include <cstdlib>

void AssertFailed(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression ? expression : "",
                 file ? file : "", line);
    std::fflush(stderr);
    std::abort();
}
