#pragma once

#include "support/TestApplication.h"

#include <gtest/gtest.h>

// Makes the one test application (offscreen) before the first test of a test
// program that works with windows. Register it once per program:
//   ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { TestApplication(); }
};
