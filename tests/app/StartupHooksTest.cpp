// The program's own start-up fills every hook through which a lower layer
// calls up into a higher one. A slot left empty would end the program at its
// first call, while tests that fill it themselves would still pass.
#include "ShellFixture.h"

#include "platform/HookSlots.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// The application started as the program starts it, by its InitInstance with
// a plain command line, and nothing else installed.
class StartupHooksTest : public ShellFixture {};
} // namespace

TEST_F(StartupHooksTest, TheProgramsStartUpFillsEveryHookSlotOfTheLowerLayers) {
    const std::vector<std::string> names = HookSlots::Names();
    for (const char* slot : {"CurrentWindowPort", "MeasureHeaderWidths", "SymbolKeys", "PointerHooks",
                             "SoundOutputReset", "ClickEntries", "staff attributes opener"})
        EXPECT_NE(std::find(names.begin(), names.end(), slot), names.end()) << slot;
    EXPECT_EQ(HookSlots::Empty(), std::vector<std::string>{});
}
