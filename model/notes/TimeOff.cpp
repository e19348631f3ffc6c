/*
 * Registers TimeOff with the store, using the pointer and swap tables of MARK_UP unextended.
 */
#include "model/notes/TimeOff.h"

namespace {
constexpr int32_t kTimeOffPointers[] = {MARK_UP_POINTERS};
constexpr FieldSwap kTimeOffSwaps[] = {MARK_UP_SWAPS};
} // namespace

PERSISTENT_CLASS(TimeOff, "TimeOff", TimeOffCreator, kTimeOffPointers, kTimeOffSwaps);

TimeOff::~TimeOff() = default;
