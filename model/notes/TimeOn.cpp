/*
 * Registers TimeOn with the store, using the pointer and swap tables of MARK_UP unextended.
 */
#include "model/notes/TimeOn.h"

namespace {
constexpr int32_t kTimeOnPointers[] = {MARK_UP_POINTERS};
constexpr FieldSwap kTimeOnSwaps[] = {MARK_UP_SWAPS};
} // namespace

PERSISTENT_CLASS(TimeOn, "TimeOn", TimeOnCreator, kTimeOnPointers, kTimeOnSwaps);

TimeOn::~TimeOn() = default;
