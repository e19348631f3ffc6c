/*
 * Creates the clefs, key and time signatures of a measure staff and puts them into its symbol list
 * by x offset. Three of the four creators go through MakeOrdered, which allocates, constructs and
 * then calls InsertOrdered. NewStaticClaf does its own walk first, because a line-start clef must
 * precede clef changes that plain x order would leave before it. Link, Unlink and GetMeasureStaff
 * pass straight to the aggregation base.
 */
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"

#include "model/notes/ClafSignature.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/OrderedPlace.h"
#include "model/structure/document/SymbolKeys.h"
#include "store/MemoryManager.h"

#include <new>
#include <utility>

namespace {
// A symbol of class T made in the current pool under its registered name and
// inserted in order into the measure staff.
template <class T, class... Values>
T* MakeOrdered(MeasureStaff* measureStaff, const char* className, Values&&... values) {
    void* storage = MemoryManager::Allocate(sizeof(T), className);
    // Constructs in the storage just obtained, without allocating again. It must come before the
    // insertion, which reads the symbol's x offset.
    T* symbol = ::new (storage) T(std::forward<Values>(values)...);
    MeasureStaffMeasStaffSymRel::InsertOrdered(measureStaff, symbol);
    return symbol;
}
} // namespace

void MeasureStaffMeasStaffSymRel::Link(MeasureStaff* measureStaff, StaffMeasureSymbol* symbol) {
    AggregationRel::Link(measureStaff, symbol);
}
void MeasureStaffMeasStaffSymRel::Unlink(StaffMeasureSymbol* symbol) {
    AggregationRel::Unlink(symbol);
}
MeasureStaff* MeasureStaffMeasStaffSymRel::GetMeasureStaff(StaffMeasureSymbol* symbol) {
    return Parent(symbol);
}

void MeasureStaffMeasStaffSymRel::InsertOrdered(MeasureStaff* measureStaff, StaffMeasureSymbol* symbol) {
    // With symbols at x 0, 10, 10 and 20, a new one at 10 lands after the second 10, so equal
    // offsets keep their order of arrival.
    auto place = FindOrderedPlace<MeasureStaffMeasStaffSymRel>(measureStaff, SymbolKeys::StaffSymbolX(symbol),
                                                               SymbolKeys::StaffSymbolX);
    LinkAt(measureStaff, symbol, place);
}

StaticClaf* MeasureStaffMeasStaffSymRel::NewStaticClaf(MeasureStaff* measureStaff, FontSymbol* glyph,
                                                       uint8_t kind, uint8_t secondByte, int32_t x,
                                                       int32_t y) {
    void* storage = MemoryManager::Allocate(sizeof(StaticClaf), "StaticClaf");
    auto* clef = ::new (storage) StaticClaf(glyph, kind, secondByte, x, y);
    // A line-start clef goes before the clef changes of its measure staff,
    // also before one at its own x (a measure brought to a system's start with
    // a change at its first place): a clef change follows the line's clef.
    StaffMeasureSymbol* previous = nullptr;
    for (StaffMeasureSymbol* symbol : LinkedChildrenOf<MeasureStaffMeasStaffSymRel>(measureStaff)) {
        // Clef changes further right need no special place: x order already puts the new clef
        // before them.
        if (SymbolKeys::StaffSymbolX(symbol) > x) break;
        if (dynamic_cast<MovingClaf*>(symbol)) {
            // With a signature at 0 and a change at 10, a clef at 10 goes between them, where
            // InsertOrdered would put it last. A null previous means the change was the first
            // symbol.
            LinkAt(measureStaff, clef, OrderedPlace<StaffMeasureSymbol>{false, previous});
            return clef;
        }
        previous = symbol;
    }
    InsertOrdered(measureStaff, clef);
    return clef;
}
MovingClaf* MeasureStaffMeasStaffSymRel::NewMovingClaf(MeasureStaff* measureStaff, FontSymbol* glyph,
                                                       uint8_t kind, uint8_t secondByte, int32_t size,
                                                       int32_t x, int32_t y) {
    // The values must follow the constructor's order: size, x and y share one type, so a swapped
    // pair would still compile.
    return MakeOrdered<MovingClaf>(measureStaff, "MovingClaf", glyph, kind, secondByte, size, x, y);
}
ClafSignature* MeasureStaffMeasStaffSymRel::NewClafSignature(MeasureStaff* measureStaff, FontSymbol* glyph,
                                                             int32_t x, int32_t y, int8_t key, uint8_t mode) {
    return MakeOrdered<ClafSignature>(measureStaff, "ClafSignature", glyph, x, y, key, mode);
}
TimeSignature* MeasureStaffMeasStaffSymRel::NewTimeSignature(MeasureStaff* measureStaff, FontSymbol* glyph,
                                                             int32_t x, int32_t y, uint8_t hidden,
                                                             uint8_t placement, uint8_t style) {
    return MakeOrdered<TimeSignature>(measureStaff, "TimeSignature", glyph, x, y, hidden, placement, style);
}
