#pragma once

// Consistency failures of the program. A failed check reports the expression,
// the source file name and the line on standard error and aborts the process
// with a non-zero status, so that a broken invariant can never pass for success.

[[noreturn]] void AssertFailed(const char* expression, const char* file, int line);

// The form every check site uses: the condition, then the texts to report.
inline void Check(bool condition, const char* expression, const char* file, int line) {
    if (!condition) AssertFailed(expression, file, line);
}
