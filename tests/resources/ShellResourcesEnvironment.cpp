#include "resources/ShellAccelerators.h"
#include "resources/ShellMenus.h"
#include "resources/ShellStrings.h"

#include <gtest/gtest.h>

namespace {

// Registers the shell's texts, menus and accelerators, as the application's
// start-up does, before the first test of this folder reads them.
class ShellResourcesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        RegisterShellStrings();
        RegisterShellMenus();
        RegisterShellAccelerators();
    }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new ShellResourcesEnvironment);

} // namespace
