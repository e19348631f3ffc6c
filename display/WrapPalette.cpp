#include "display/WrapPalette.h"

#include "platform/AssertFailed.h"

namespace {
// Where the check of a missing Refresh reports itself.
constexpr const char* kWrapPaletteModule = "WrapPalette";
constexpr int kWrapPaletteMissingRefreshLine = 18;
} // namespace

void WrapPalette::Refresh(int32_t) {
    AssertFailed("0", kWrapPaletteModule, kWrapPaletteMissingRefreshLine);
}
