#include "model/structure/document/Measure.h"

#include "model/marks/ZunaFont.h"
#include "model/notes/TimeElement.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/RelationCursors.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr int32_t kMeasurePointers[] = {4, 8, 12, 16, 20, 24};
// Bytes 28 to 35 are stored as they are; 44 to 47, 58 and 59 are single bytes.
constexpr FieldSwap kMeasureSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16),
                                       Word32(20), Word32(24), Word32(36), Word32(40),
                                       Word16(48), Word32(50), Word16(54), Word16(56)};

Measure* FirstMeasureOfInMeasure(System* system) {
    SystemMeasureRel::Cursor measures(SystemMeasureRel::Owner::PartOf(system));
    return SystemMeasureRel::Member::ObjectOf(measures.Next());
}

// The music face of the repeat dots.
constexpr const char* kMusicFace = "Brunatelo";
// Dash and gap of a dashed barline.
constexpr int kDash = 60;
// Room given to a barline on each side in the bounds.
constexpr int32_t kBarlineMargin = 100;
// The number frame drawn as an ellipse around the number (frame 2 of the drawing).
constexpr int16_t kEncircledNumber = 2;
// The number frame drawn as a rectangle around the number (frame 3 of the drawing).
constexpr int16_t kBoxedNumber = 3;
// The measure header of the notes' layout is measured at this line space.
constexpr int32_t kHeaderLineSpace = 100;

void SelectRepeatDotFont(GraphicPort* port) {
    port->SetFontName(kMusicFace);
    port->SetTextSize(gMeasureDrawing.thickBarlineWidth * 10);
    port->SetTextStyle(GraphicPort::kPlainText);
}

// From the thick line of a start repeat to the right edge of its dots, the
// double-barline gap being the program-wide spacing.
int32_t StartRepeatWidth(GraphicPort* port) {
    const int32_t gap = GetPrefDoubleBarlineSpacing();
    SelectRepeatDotFont(port);
    return gMeasureDrawing.thickBarlineWidth + gap + gMeasureDrawing.thinBarlineWidth + 2 * gap +
           port->StringWidth(".");
}
// A unit that is not a power of two counts as the next lower power of two when
// time elements are moved.
int64_t RescalingUnit(int32_t unit) {
    double l = std::log(static_cast<double>(unit)) / std::log(2.0);
    int32_t d = static_cast<int32_t>(l);
    return l - d >= 0.01 ? static_cast<int64_t>(std::pow(2.0, d)) : unit;
}
} // namespace

PERSISTENT_CLASS(Measure, "Measure", MeasureCreator, kMeasurePointers, kMeasureSwaps);

Measure::Measure(int32_t) {
    _leftBarline = _rightBarline = kSingle;
    _leftBarConnection = _rightBarConnection = kThrough;
    _number = 0;
    _beats = 4;
    _beatUnit = 4;
    _meterStyle = 0;
}

Measure::~Measure() {
    ReleaseLinks(_timeElements);
    ReleaseLinks(_measureSymbols);
    ReleaseLinks(_measureStaves);
    ReleaseLinks(_system);
}

void Measure::SetBeatUnit(int16_t unit) {
    // A unit below 1 (only a damaged file holds one) has no place to rescale by.
    if (unit != _beatUnit && unit >= 1 && _beatUnit >= 1) {
        const int64_t from = RescalingUnit(_beatUnit);
        const int64_t to = RescalingUnit(unit);
        for (TimeElement* element : MeasureTimeElementIterator(this)) {
            constexpr int64_t kBeat = TimeElement::kClocksPerBeat;
            int64_t t = int64_t{element->_beat} * kBeat + element->_clock - kBeat;
            t = t * to / from;
            SetField(element, element->_beat, static_cast<int16_t>(t / kBeat + 1));
            SetField(element, element->_clock, static_cast<int16_t>(t % kBeat));
        }
    }
    SetField(this, _beatUnit, unit);
}

Staff* Measure::GetFirstStaff() {
    MeasureMeasureStaffRel::Cursor measureStaves(MeasureMeasureStaffRel::Owner::PartOf(this));
    MeasureStaff* first = MeasureMeasureStaffRel::Member::ObjectOf(measureStaves.Next());
    return first ? first->GetStaff() : nullptr;
}

bool Measure::IsLoadable() const {
    return _leftBarline <= kDashed && _rightBarline <= kDashed && _beatUnit >= 1;
}

// ---- placement shared by drawing and bounds ----

struct Measure::Placement {
    System* system;
    int32_t dx; // system left - page left margin
    int32_t dy; // - system top
    int32_t top;
    int32_t bottom;
    bool numberShown;
};

Measure::Placement Measure::Place() {
    System* system = SystemMeasureRel::GetSystem(this);
    Check(system != nullptr, "system", "Measure", 118);
    Page* page = PageSystemRel::GetPage(system);
    Check(page != nullptr, "page", "Measure", 120);
    Placement placement{system, system->GetLeft() - page->GetLeftMargin(), -system->GetTop(), 0, 0, false};

    SystemStaffIterator staves(system);
    if (Staff* first = staves.Next()) {
        placement.top = first->GetTop();
        placement.bottom = first->GetBottom();
        for (Staff* staff : staves) { // the staves after the first
            int32_t staffBottom = staff->GetBottom();
            Check(staffBottom >= placement.bottom, "staffBottom >= bottom", "Measure", 129);
            placement.bottom = staffBottom;
        }
        if (placement.top == placement.bottom) {
            placement.top -= 2 * first->GetLineSpace();
            placement.bottom += 2 * first->GetLineSpace();
        }
    }
    placement.numberShown = IsNumberShown(placement);
    return placement;
}

bool Measure::IsNumberShown(const Placement& placement) {
    if (placement.bottom < placement.top || !gMeasureDrawing.numberFont) return false;
    switch (gMeasureDrawing.numberingMode) {
    case 4: {
        // A step below 1 is not a setting the dialog gives: it numbers nothing.
        const int32_t step = GetNumberingStep();
        return step >= 1 && _number >= GetFirstNumberedMeasure() &&
               (_number - GetNumberingBase()) % step == 0;
    }
    case 5:
        return FirstMeasureOfInMeasure(placement.system) == this;
    default:
        return false;
    }
}

// ---- barlines ----

// Draws the barlines of one measure with the port's origin at the system's
// drawing shift: lines run from top to bottom through the reach routine.
class Measure::BarlinePainter {
public:
    BarlinePainter(GraphicPort* port, Measure* measure, const Placement& placement)
        : _port(port), _measure(measure), _placement(placement) {}

    // The barline at the measure's left x (left) or right x; the thick line of a
    // repeat or thick-thin barline stands outside, the thin one inside.
    void Draw(bool left, uint8_t kind, uint8_t reach) {
        DrawAt(left ? _measure->_left : _measure->_right, left, kind, reach);
    }

    void DrawAt(int32_t x, bool left, uint8_t kind, uint8_t reach) {
        const MeasureDrawingSettings& s = StartBarline();
        const int32_t inward = left ? 1 : -1;
        switch (kind) {
        case kSingle:
        case kDashed:
            Pen(s.thinBarlineWidth);
            Line(x, reach, kind == kDashed);
            break;
        case kRepeat:
        case kThickThin:
            Pen(2 * s.thickBarlineWidth);
            Line(x, reach, false);
            x += inward * ((left ? s.thickBarlineWidth : s.thinBarlineWidth) + s.doubleBarlineGap);
            Pen(s.thinBarlineWidth);
            Line(x, reach, false);
            if (kind == kRepeat)
                RepeatDots(left ? x + 2 * s.doubleBarlineGap + s.thinBarlineWidth
                                : x - 2 * s.doubleBarlineGap - DotWidth());
            break;
        case kDouble:
            Pen(s.thinBarlineWidth);
            Line(x, reach, false);
            x += inward * (s.thinBarlineWidth + s.doubleBarlineGap);
            Line(x, reach, false);
            break;
        case kNone:
            break;
        default:
            Check(false, "0", "Measure", 198);
        }
        _port->SetPenSize(1, 1);
    }

private:
    // The gap of double barlines is the program-wide spacing, whatever the preferences applied.
    static const MeasureDrawingSettings& StartBarline() {
        gMeasureDrawing.doubleBarlineGap = GetPrefDoubleBarlineSpacing();
        return gMeasureDrawing;
    }
    void Pen(int32_t width) { _port->SetPenSize(width, 1); }

    void Segment(int32_t x, int32_t top, int32_t bottom, bool dashed) {
        // The port dashes a vertical line only downward. Between staves that
        // overlap (a staff whose wide line spacing reaches below the next
        // one's top line) the segment runs upward: dashed, it covers the same
        // span as the solid line would.
        if (dashed)
            _port->DrawDashedLine(x, std::min(top, bottom), x, std::max(top, bottom), kDash, kDash);
        else
            _port->DrawLine(x, top, x, bottom);
    }

    // Through all staves, along each staff, or only between staves.
    void Line(int32_t x, uint8_t reach, bool dashed) {
        if (reach == kThrough) {
            Segment(x, _placement.top, _placement.bottom, dashed);
            return;
        }
        Staff* above = nullptr;
        for (Staff* staff : SystemStaffIterator(_placement.system)) {
            if (reach == kEachStaff) {
                int32_t top = staff->GetTop(), bottom = staff->GetBottom();
                if (top == bottom) {
                    top -= 2 * staff->GetLineSpace();
                    bottom += 2 * staff->GetLineSpace();
                }
                Segment(x, top, bottom, dashed);
            } else if (reach == kBetweenStaves && above) {
                Segment(x, above->GetBottom(), staff->GetTop(), dashed);
            }
            above = staff;
        }
    }

    void SelectMusicFont() { SelectRepeatDotFont(_port); }

    // The width of a repeat dot, with the music font selected.
    int32_t DotWidth() {
        SelectMusicFont();
        return _port->StringWidth(".");
    }

    // Two dots around the middle of every staff of the measure.
    void RepeatDots(int32_t x) {
        SelectMusicFont();
        for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(_measure)) {
            Staff* staff = measureStaff->GetStaff();
            if (!staff) continue;
            int32_t middle = staff->GetHeight() / 2 + staff->GetTop();
            int32_t half = staff->GetLineSpace() / 2;
            _port->DrawChar('.', x, middle - half, 'l');
            _port->DrawChar('.', x, middle + half, 'l');
        }
    }

    GraphicPort* _port;
    Measure* _measure;
    const Placement& _placement;
};

// ---- the number ----

struct Measure::NumberText {
    char text[12];
    int32_t x;
    int32_t y;
    int32_t width;
};

Measure::NumberText Measure::LayOutNumber(GraphicPort* port, int32_t referenceY) {
    const MeasureDrawingSettings& s = gMeasureDrawing;
    s.numberFont->SelectInPort(port, 100);
    NumberText number{};
    std::snprintf(number.text, sizeof number.text, "%d", _number);
    number.width = port->StringWidth(number.text);
    number.y = referenceY - s.numberDistance;
    number.x = _left + s.numberXOffset - (s.alignment == 1 ? number.width / 2 : 0);
    // The tallest digit of the font, measured once until the preferences are applied again.
    if (gMeasureDrawing.digitHeight == 0) {
        for (unsigned char c = '0'; c <= '9'; ++c) {
            Rect bounds;
            port->GetCharBounds(bounds, c);
            gMeasureDrawing.digitHeight = std::max(gMeasureDrawing.digitHeight, bounds.bottom - bounds.top);
        }
    }
    return number;
}

Rect Measure::NumberEllipse(const NumberText& number) {
    const int32_t h = gMeasureDrawing.digitHeight;
    const double cx = number.x + number.width / 2;
    const double cy = number.y - h / 2;
    const double r = 1.8 * h;
    return Rect{static_cast<int32_t>(cx - r), static_cast<int32_t>(cy - r), static_cast<int32_t>(cx + r),
                static_cast<int32_t>(cy + r)};
}

Rect Measure::NumberBounds(GraphicPort* port, const NumberText& number) {
    // The ellipse, the digits' ink as drawn in the number font that
    // LayOutNumber selected (a long number reaches past the ellipse), and
    // the boxed frame's rectangle with its pen where the number is boxed.
    Rect ink{0, 0, 0, 0};
    port->StringInk(number.text, ink);
    const Rect e = NumberEllipse(number);
    Rect bounds{std::min(e.left, number.x + ink.left), std::min(e.top, number.y + ink.top),
                std::max(e.right, number.x + ink.right), std::max(e.bottom, number.y + ink.bottom)};
    if (gMeasureDrawing.frame == kBoxedNumber) {
        const int32_t h = gMeasureDrawing.digitHeight;
        bounds = Rect{std::min(bounds.left, number.x - h / 2 - kBarlineMargin),
                      std::min(bounds.top, number.y - (3 * h) / 2 - kBarlineMargin),
                      std::max(bounds.right, number.x + number.width + h / 2 + kBarlineMargin),
                      std::max(bounds.bottom, number.y + h / 2 + kBarlineMargin)};
    }
    return bounds;
}

Rect Measure::NumberInkBounds(GraphicPort* port, const NumberText& number) {
    // The digits' ink, and the frame that DrawNumber draws around them.
    Rect ink{0, 0, 0, 0};
    port->StringInk(number.text, ink);
    Rect bounds{number.x + ink.left, number.y + ink.top, number.x + ink.right, number.y + ink.bottom};
    const int32_t h = gMeasureDrawing.digitHeight;
    Rect frame{0, 0, 0, 0};
    if (gMeasureDrawing.frame == kEncircledNumber)
        frame = NumberEllipse(number);
    else if (gMeasureDrawing.frame == kBoxedNumber)
        frame =
            Rect{number.x - h / 2, number.y - (3 * h) / 2, number.x + number.width + h / 2, number.y + h / 2};
    if (!frame.EmptyRect())
        bounds = Rect{std::min(bounds.left, frame.left), std::min(bounds.top, frame.top),
                      std::max(bounds.right, frame.right), std::max(bounds.bottom, frame.bottom)};
    return bounds;
}

void Measure::DrawNumber(GraphicPort* port, int32_t referenceY) {
    NumberText number = LayOutNumber(port, referenceY);
    port->DrawString(number.text, number.x, number.y);
    const int32_t h = gMeasureDrawing.digitHeight;
    switch (gMeasureDrawing.frame) {
    case 1:
        break;
    case 2: {
        Rect e = NumberEllipse(number);
        port->FrameOval(e.left, e.top, e.right, e.bottom);
        break;
    }
    case 3:
        port->FrameRect(number.x - h / 2, number.y - (3 * h) / 2, number.x + number.width + h / 2,
                        number.y + h / 2, false);
        break;
    default:
        Check(false, "0", "Measure", 326);
    }
}

// ---- the drawable-object operations ----

void Measure::Draw(GraphicPort* port, Page*, bool) {
    const Placement placement = Place();
    BarlinePainter barlines(port, this, placement);
    const bool first = FirstMeasureOfInMeasure(placement.system) == this;

    port->SetOrigin(0, 0);
    port->SetOrigin(placement.dx, placement.dy);
    const uint8_t leftReach = first ? uint8_t{kThrough} : _leftBarConnection;
    int32_t repeatX = 0;
    if (StartRepeatAfterHeader(port, repeatX)) {
        barlines.Draw(true, kSingle, leftReach);
        barlines.DrawAt(repeatX, true, kRepeat, leftReach);
    } else {
        barlines.Draw(true, _leftBarline, leftReach);
    }
    port->SetOrigin(0, 0);

    port->SetOrigin(placement.dx, placement.dy);
    barlines.Draw(false, _rightBarline, _rightBarConnection);
    port->SetOrigin(0, 0);

    if (placement.numberShown) {
        port->SetOrigin(placement.dx, placement.dy);
        DrawNumber(port, placement.top);
        port->SetOrigin(0, 0);
    }
}

int32_t Measure::StartRepeatRoom(GraphicPort* port) {
    return gPageLayout.barlineClefGap + StartRepeatWidth(port);
}

int32_t Measure::RightBarlineReach(GraphicPort* port) const {
    const int32_t gap = GetPrefDoubleBarlineSpacing();
    const int32_t thin = gMeasureDrawing.thinBarlineWidth;
    switch (_rightBarline) {
    case kThickThin:
    case kDouble:
        return thin + gap + thin;
    case kRepeat:
        SelectRepeatDotFont(port);
        return thin + gap + thin + 2 * gap + port->StringWidth(".");
    default:
        return 0;
    }
}

bool Measure::StartRepeatAfterHeader(GraphicPort* port, int32_t& x) {
    if (_leftBarline != kRepeat || !MeasureHeaderWidths::HasHeader()) return false;
    // A header of the gap to the first note alone holds no glyph; one with
    // glyphs holds the sign's room after them, before that gap.
    const int32_t header = MeasureHeaderWidths::Header(port, this, kHeaderLineSpace);
    if (header <= gPageLayout.meterNoteGap) return false;
    x = _left + header - gPageLayout.meterNoteGap - StartRepeatWidth(port);
    return true;
}

bool Measure::NumberRect(GraphicPort* port, Rect& out) {
    const Placement p = Place();
    if (!p.numberShown) return false;
    out = NumberBounds(port, LayOutNumber(port, p.top));
    return true;
}

bool Measure::NumberInk(GraphicPort* port, Rect& out) {
    const Placement p = Place();
    if (!p.numberShown) return false;
    out = NumberInkBounds(port, LayOutNumber(port, p.top));
    return true;
}

void Measure::AddBoundsToRegion(GraphicPort* port, Page*, RectList& rects, WindowSheet*) {
    const Placement p = Place();
    int32_t repeatX = 0;
    if (StartRepeatAfterHeader(port, repeatX))
        rects.push_back(Rect{repeatX - p.dx - kBarlineMargin, p.top - p.dy,
                             repeatX + StartRepeatWidth(port) + kBarlineMargin - p.dx, p.bottom - p.dy});
    for (int32_t x : {_left, _right}) {
        rects.push_back(
            Rect{x - p.dx - kBarlineMargin, p.top - p.dy, x + kBarlineMargin - p.dx, p.bottom - p.dy});
        port->SetOrigin(0, 0);
    }
    if (p.numberShown) {
        const Rect e = NumberBounds(port, LayOutNumber(port, p.top));
        rects.push_back(Rect{e.left - p.dx, e.top - p.dy, e.right - p.dx, e.bottom - p.dy});
        port->SetOrigin(0, 0);
    }
}
