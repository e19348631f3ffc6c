#pragma once

#include "model/notes/DrawPatch.h"
#include "store/DoubleAggregation.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A bar of one system across its staves: its measure staves, measure symbols
// and time elements, its extent, barlines, number and meter. Record of 60 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Measure : public DrawPatch {
public:
    ~Measure() override;

    Bot<3> _system;                       // 4: member: system (SystemMeasureRel)
    Top2<3> _measureStaves;               // 16: owner: measure staves (MeasureMeasureStaffRel)
    Top2<3> _measureSymbols;              // 20: owner: measure symbols (MeasureMeasureSymbolRel)
    Top2T<Measure, 100, 3> _timeElements; // 24: owner: time elements (MeasureTimeElementRel)
    uint8_t _reserved28[8];               // 28: stored as they are
    int32_t _left;                        // 36: left x on the document axis
    int32_t _right;                       // 40: right x
    uint8_t _leftBarline;                 // 44: barline kind 0..5
    uint8_t _rightBarline;                // 45
    uint8_t _leftBarConnection;           // 46: barline reach 0..2
    uint8_t _rightBarConnection;          // 47
    int16_t _number;                      // 48: measure number
    int32_t _naturalWidth;                // 50: width before justification
    int16_t _beats;                       // 54: time-signature numerator
    int16_t _beatUnit;                    // 56: time-signature denominator
    uint8_t _meterStyle;                  // 58: time-signature display style
    uint8_t _reserved59;                  // 59: zero
};

#pragma pack(pop)

ROLE_MEMBER(Measure, _timeElements);

static_assert(sizeof(Measure) == 60);
static_assert(offsetof(Measure, _system) == 4);
static_assert(offsetof(Measure, _measureStaves) == 16);
static_assert(offsetof(Measure, _measureSymbols) == 20);
static_assert(offsetof(Measure, _timeElements) == 24);
static_assert(offsetof(Measure, _reserved28) == 28);
static_assert(offsetof(Measure, _left) == 36);
static_assert(offsetof(Measure, _right) == 40);
static_assert(offsetof(Measure, _leftBarline) == 44);
static_assert(offsetof(Measure, _rightBarline) == 45);
static_assert(offsetof(Measure, _leftBarConnection) == 46);
static_assert(offsetof(Measure, _rightBarConnection) == 47);
static_assert(offsetof(Measure, _number) == 48);
static_assert(offsetof(Measure, _naturalWidth) == 50);
static_assert(offsetof(Measure, _beats) == 54);
static_assert(offsetof(Measure, _beatUnit) == 56);
static_assert(offsetof(Measure, _meterStyle) == 58);
static_assert(offsetof(Measure, _reserved59) == 59);
