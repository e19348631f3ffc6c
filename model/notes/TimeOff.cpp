#include "model/notes/TimeOff.h"

namespace {
constexpr int32_t kPointers[] = {MARK_UP_POINTERS};
constexpr FieldSwap kSwaps[] = {MARK_UP_SWAPS};
} // namespace

PERSISTENT_CLASS(TimeOff, "TimeOff", TimeOffCreator, kPointers, kSwaps);

TimeOff::~TimeOff() = default;
