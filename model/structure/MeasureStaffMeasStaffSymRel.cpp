/*
 * Keeps the symbols of a measure staff ordered by their x key and creates clefs, key signatures
 * and time signatures straight into that order. Each New method builds its symbol in pool storage,
 * passes it to InsertOrdered and returns it already linked. Link bypasses the ordering and
 * appends.
 */
#include "model/structure/MeasureStaffMeasStaffSymRel.h"

#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/OrderedPlace.h"
#include "model/structure/SymbolKeys.h"
#include "store/MemoryManager.h"

#include <new>
#include <utility>

namespace {
// A symbol of class T made in the current pool under its registered name.
template <class T, class... Values> T* MakeInPool(const char* className, Values&&... values) {
    // The class name goes along with the size to the allocator, so it has to match T at the call.
    // The object is then constructed in place in that storage.
    void* storage = MemoryManager::Allocate(sizeof(T), className);
    return ::new (storage) T(std::forward<Values>(values)...);
}
} // namespace

// Appends as the last symbol whatever its x, so the caller has to keep the order; InsertOrdered is
// the variant that looks for the place.
void MeasureStaffMeasStaffSymRel::Link(MeasureStaff* measureStaff, StaffMeasureSymbol* symbol) {
    AggregationRel::Link(measureStaff, symbol);
}
void MeasureStaffMeasStaffSymRel::Unlink(StaffMeasureSymbol* symbol) {
    AggregationRel::Unlink(symbol);
}
MeasureStaff* MeasureStaffMeasStaffSymRel::GetMeasureStaff(StaffMeasureSymbol* symbol) {
    return Parent(symbol);
}

// The symbol has to carry its final x before this call. The key is read once, so changing x later
// does not move the symbol in the list.
void MeasureStaffMeasStaffSymRel::InsertOrdered(MeasureStaff* measureStaff, StaffMeasureSymbol* symbol) {
    // The same key function serves the new symbol and the linked ones, so both sides are compared
    // on one axis.
    auto place = FindOrderedPlace<MeasureStaffMeasStaffSymRel>(measureStaff, SymbolKeys::StaffSymbolX(symbol),
                                                               SymbolKeys::StaffSymbolX);
    LinkAt(measureStaff, symbol, place);
}

StaticClaf* MeasureStaffMeasStaffSymRel::NewStaticClaf(MeasureStaff* measureStaff, FontSymbol* glyph,
                                                       uint8_t kind, uint8_t secondByte, int32_t x,
                                                       int32_t y) {
    // The position is given to the constructor because InsertOrdered reads it on the next step.
    auto* clef = MakeInPool<StaticClaf>("StaticClaf", glyph, kind, secondByte, x, y);
    InsertOrdered(measureStaff, clef);
    return clef;
}
// The size stands before x and y and has the same type, so swapped arguments still compile and
// would misplace the clef in the order.
MovingClaf* MeasureStaffMeasStaffSymRel::NewMovingClaf(MeasureStaff* measureStaff, FontSymbol* glyph,
                                                       uint8_t kind, uint8_t secondByte, int32_t size,
                                                       int32_t x, int32_t y) {
    auto* clef = MakeInPool<MovingClaf>("MovingClaf", glyph, kind, secondByte, size, x, y);
    InsertOrdered(measureStaff, clef);
    return clef;
}
// The position comes before the key and mode here. The key is signed, the mode is not.
ClafSignature* MeasureStaffMeasStaffSymRel::NewClafSignature(MeasureStaff* measureStaff, FontSymbol* glyph,
                                                             int32_t x, int32_t y, int8_t key, uint8_t mode) {
    auto* signature = MakeInPool<ClafSignature>("ClafSignature", glyph, x, y, key, mode);
    InsertOrdered(measureStaff, signature);
    return signature;
}
// The last three arguments are all bytes, so a wrong order among them compiles silently.
TimeSignature* MeasureStaffMeasStaffSymRel::NewTimeSignature(MeasureStaff* measureStaff, FontSymbol* glyph,
                                                             int32_t x, int32_t y, uint8_t hidden,
                                                             uint8_t placement, uint8_t style) {
    auto* signature = MakeInPool<TimeSignature>("TimeSignature", glyph, x, y, hidden, placement, style);
    InsertOrdered(measureStaff, signature);
    return signature;
}
