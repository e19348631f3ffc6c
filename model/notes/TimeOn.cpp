#include "model/notes/TimeOn.h"

namespace {
constexpr int32_t kPointers[] = {MARK_UP_POINTERS};
constexpr FieldSwap kSwaps[] = {MARK_UP_SWAPS};
} // namespace

PERSISTENT_CLASS(TimeOn, "TimeOn", TimeOnCreator, kPointers, kSwaps);

TimeOn::~TimeOn() = default;
