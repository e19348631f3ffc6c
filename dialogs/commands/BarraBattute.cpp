#include "dialogs/commands/BarraBattute.h"

namespace {
// The code of each kind button in the score, in the buttons' order.
constexpr int16_t kKindCodes[DBarraBattuta::kKinds] = {0, 1, 2, 3, 5, 4};
} // namespace

int16_t BarraBattute::GetKind() const {
    const int index = _kind - kFirstKind;
    return index >= 0 && index < kKinds ? kKindCodes[index] : 0;
}

int16_t BarraBattute::GetFormat() const {
    const int index = _format - kFirstFormat;
    return index >= 0 && index < kFormats ? int16_t(index) : 0;
}
