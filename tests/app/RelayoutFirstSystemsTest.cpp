#include "app/RelayoutFirstSystems.h"

#include <gtest/gtest.h>

// Without a document the command layer's caller is at fault: the program ends
// with the check's report instead of walking a null document.
TEST(RelayoutFirstSystemsDeathTest, ANullDocumentEndsTheProgramWithItsReport) {
    EXPECT_DEATH(RelayoutFirstSystems(nullptr, nullptr), "Assertion failed: doc, file TaskPages, line 330");
}
