#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/relations/AggregationRel.h"

class ClafSignature;
class FontSymbol;
class MovingClaf;
class StaticClaf;
class TimeSignature;

// The staff-measure symbols of a measure staff (relation 17): clefs, signatures, texts, anchors. A single
// aggregation of kind 3; every link write passes the undo barrier. The symbols made here are inserted by
// their x offset (StaffMeasureSymbol::GetOffset, read through SymbolKeys).
class MeasureStaffMeasStaffSymRel
    : private SingleAggregationRel<MeasureStaff,
                                   RoleAt<MeasureStaff, Top2<3>, offsetof(MeasureStaff, _staffSymbols)>,
                                   StaffMeasureSymbol, Bot2T<StaffMeasureSymbol, 17, 3>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(MeasureStaff* measureStaff, StaffMeasureSymbol* symbol);
    // Inserts the unlinked symbol before the first symbol whose x offset is greater, so after every symbol
    // of equal x. Kinds that have no offset count as x 0.
    static void InsertOrdered(MeasureStaff* measureStaff, StaffMeasureSymbol* symbol);

    // Each makes its symbol in the current pool with the glyph and the values in the order given, inserts
    // it with InsertOrdered and returns it.
    static StaticClaf* NewStaticClaf(MeasureStaff* measureStaff, FontSymbol* glyph, uint8_t kind,
                                     uint8_t secondByte, int32_t x, int32_t y);
    static MovingClaf* NewMovingClaf(MeasureStaff* measureStaff, FontSymbol* glyph, uint8_t kind,
                                     uint8_t secondByte, int32_t size, int32_t x, int32_t y);
    static ClafSignature* NewClafSignature(MeasureStaff* measureStaff, FontSymbol* glyph, int32_t x,
                                           int32_t y, int8_t key, uint8_t mode);
    static TimeSignature* NewTimeSignature(MeasureStaff* measureStaff, FontSymbol* glyph, int32_t x,
                                           int32_t y, uint8_t hidden, uint8_t placement, uint8_t style);
    static void Unlink(StaffMeasureSymbol* symbol);
    // The measureStaff of the symbol, null when it is unlinked.
    static MeasureStaff* GetMeasureStaff(StaffMeasureSymbol* symbol);
};
