#include "support/TestApplication.h"

#include <gtest/gtest.h>

// Every test of the shell runs with the one test application (offscreen).
namespace {
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { TestApplication(); }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);
} // namespace
