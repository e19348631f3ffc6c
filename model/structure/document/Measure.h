#pragma once

#include "model/notes/DrawPatch.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "store/DoubleAggregation.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Staff;
class System;

#pragma pack(push, 2)

// A bar of one system across its staves: its measure staves, measure symbols
// and time elements, its extent on the document's horizontal axis, its
// barlines, number and meter. It draws its two barlines over the system's
// staves (repeat dots in the music font) and its number above the top staff,
// with the class-wide settings that the measure preferences apply
// (gMeasureDrawing); it is never hit. Record of 60 bytes, virtual-table word
// at 0.
class Measure : public DrawPatch {
    PERSISTENT_OBJECT(Measure);

public:
    // Barline kinds, the same codes on both sides.
    enum Barline : uint8_t {
        kSingle = 0,
        kRepeat = 1,    // start repeat on the left, end repeat on the right
        kThickThin = 2, // thick outside, thin inside
        kDouble = 3,
        kNone = 4,
        kDashed = 5,
    };
    // Barline reaches.
    enum Reach : uint8_t { kThrough = 0, kEachStaff = 1, kBetweenStaves = 2 };

    // The class-wide numbering settings (gMeasureDrawing, which the measure
    // preferences apply): the mode, the first numbered measure, the number of
    // the first measure and the step.
    static int8_t GetNumberingMode() { return gMeasureDrawing.numberingMode; }
    static int16_t GetFirstNumberedMeasure() { return gMeasureDrawing.firstNumberedMeasure; }
    static int16_t GetNumberingBase() { return gMeasureDrawing.numberingBase; }
    static int16_t GetNumberingStep() { return gMeasureDrawing.numberingStep; }
    // The room a start-repeat sign takes when it stands after the clef, key
    // and time signature that open a measure: the barline-to-clef gap, then
    // the thick line, the thin line and the dots.
    static int32_t StartRepeatRoom(GraphicPort* port);
    // How far the drawing of the right barline reaches into the measure from
    // its right x, page units: beside a thin line's own width, the inner line
    // and the gap of a double, thick-thin or end-repeat barline, and the
    // repeat's dots.
    int32_t RightBarlineReach(GraphicPort* port) const;

    // A new measure: single barlines reaching through all staves, number 0,
    // 4/4 in display style 0. The argument is not used.
    explicit Measure(int32_t unused);
    explicit Measure(RestoreTag tag) : DrawPatch(tag) {}
    // Unlinked from everything before.
    ~Measure() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // The bounds of the measure's number as it is drawn, in the coordinates
    // of its system (x on the strip, y from the system's top); false where
    // the bar-number settings show no number over this measure.
    bool NumberRect(GraphicPort* port, Rect& out);
    // The ink the number draws, in the same coordinates: its digits, and the
    // ellipse or box around them where the settings frame it (the bounds
    // above take in the ellipse's room whatever the frame); false where no
    // number is shown.
    bool NumberInk(GraphicPort* port, Rect& out);
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

    int32_t GetLeft() const { return _left; }
    void SetLeft(int32_t x) { SetField(this, _left, x); }
    int32_t GetRight() const { return _right; }
    void SetRight(int32_t x) { SetField(this, _right, x); }
    int32_t GetWidth() const { return _right - _left; }
    int32_t GetNaturalWidth() const { return _naturalWidth; }
    void SetNaturalWidth(int32_t width) { SetField(this, _naturalWidth, width); }
    int16_t GetNumber() const { return _number; }
    void SetNumber(int16_t number) { SetField(this, _number, number); }
    uint8_t GetLeftBarline() const { return _leftBarline; }
    void SetLeftBarline(uint8_t kind) { SetField(this, _leftBarline, kind); }
    uint8_t GetRightBarline() const { return _rightBarline; }
    void SetRightBarline(uint8_t kind) { SetField(this, _rightBarline, kind); }
    uint8_t GetLeftBarConnection() const { return _leftBarConnection; }
    void SetLeftBarConnection(uint8_t reach) { SetField(this, _leftBarConnection, reach); }
    uint8_t GetRightBarConnection() const { return _rightBarConnection; }
    void SetRightBarConnection(uint8_t reach) { SetField(this, _rightBarConnection, reach); }
    int16_t GetBeats() const { return _beats; }
    void SetBeats(int16_t beats) { SetField(this, _beats, beats); }
    int16_t GetBeatUnit() const { return _beatUnit; }
    // Stores the unit and moves every time element of the measure so that it
    // keeps its place in the bar (a unit that is not a power of two counts as
    // the next lower one for that).
    void SetBeatUnit(int16_t unit);
    uint8_t GetMeterStyle() const { return _meterStyle; }
    // With an undo copy of its own: a meter of the same beats drawn another
    // way (common time over a figured 4/4) changes the style alone.
    void SetMeterStyle(uint8_t style) { SetField(this, _meterStyle, style); }

    // The staff of the measure's first measure staff (null without one).
    Staff* GetFirstStaff();

    // After a load: true when the stored values that the drawing and the meter
    // take as kinds or divide by are ones they accept (barline kinds 0..5,
    // reaches 0..2, a beat unit of at least 1). The open command refuses a
    // document with a measure that is not.
    bool IsLoadable() const;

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

private:
    struct Placement;
    class BarlinePainter;

    // What drawing and bounds share: the system and page, the drawing shift,
    // the vertical span of the system's staves and whether the number shows.
    Placement Place();
    bool IsNumberShown(const Placement& placement);
    // The number's text, its start x and baseline y, with the bar-number font selected in the port.
    struct NumberText;
    NumberText LayOutNumber(GraphicPort* port, int32_t referenceY);
    // The ellipse around the number, as drawing and bounds compute it.
    static Rect NumberEllipse(const NumberText& text);
    // Where the number and any frame of it paint, its font selected.
    static Rect NumberBounds(GraphicPort* port, const NumberText& number);
    // What the number and its frame draw, its font selected.
    static Rect NumberInkBounds(GraphicPort* port, const NumberText& number);
    void DrawNumber(GraphicPort* port, int32_t referenceY);
    // A start repeat of a measure that opens with a clef, key or time
    // signature stands after them, where the music begins, so that the clef
    // does not cover its dots; the x of its thick line there, or nothing when
    // it stands at the measure's left edge.
    bool StartRepeatAfterHeader(GraphicPort* port, int32_t& x);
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
