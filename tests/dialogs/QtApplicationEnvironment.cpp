#include "support/QtApplicationEnvironment.h"

// Every test of this folder runs with the one test application.
[[maybe_unused]] static ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);
