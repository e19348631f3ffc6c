#include "platform/EmulatedProcessor.h"

#include <gtest/gtest.h>

// The tests run where the program runs: under qemu-i386 on the processor
// without AVX that the test environment asks of it, natively on the host's.
// Either way, nothing here may take the emulator's faulty AVX paths.
TEST(EmulatedProcessorTest, TheTestsRunWhereNoFaultyInstructionIsOffered) {
    EXPECT_FALSE(EmulatedProcessor::OffersFaultyInstructions());
}
