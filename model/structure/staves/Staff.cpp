#include "model/structure/staves/Staff.h"

#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StaffCustomStaffBotRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "platform/AssertFailed.h"
#include "port/WinPort.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr const char* kStaffFile = "Staff";
// How far from the port's own conversion the page x of a device column is
// looked for, in page units.
constexpr int32_t kStaffColumnSearchLimit = 64;

int32_t DeviceLengthInStaff(const GraphicPort* port, int32_t length) {
    port->ScaleToDevice(length);
    return length;
}

// A page length (before the port's origin is added) that the port scales to
// the device length: the port truncates, so its way back may land a unit short.
int32_t PageLengthOfColumnInStaff(const GraphicPort* port, int32_t column) {
    int32_t length = column;
    port->ScaleFromDevice(length);
    for (int32_t tries = 0; tries < kStaffColumnSearchLimit; ++tries) {
        const int32_t scaled = DeviceLengthInStaff(port, length);
        if (scaled == column) break;
        length += scaled < column ? 1 : -1;
    }
    return length;
}

// No plain Staff is ever made, so its Creator restores nothing and keeps the
// byte-order operation of the base, which refuses: the subclasses convert.
class Staff_creator final : public Administrator {};
constinit Staff_creator gStaffCreator;
constinit const PointerFieldList gStaffPointerFields(nullptr, 0);
} // namespace

constinit ClassRegistration Staff::Record("Staff", &gStaffPointerFields, &gStaffCreator, sizeof(Staff));
namespace {
ClassJoin gStaffJoin(&Staff::Record);
}

using namespace DrawContextGeometry;

Staff::Staff(int32_t top, int32_t left, int32_t right, int16_t lineCount, int32_t lineSpace, int16_t flag)
    : _top(top), _left(left), _right(right), _lineSpace(lineSpace), _lineCount(lineCount), _flag(flag) {}

Staff::~Staff() {
    ReleaseLinks(_connStaves);
    ReleaseLinks(_docStaff);
}

int32_t Staff::GetHeight() const {
    return (_lineCount - 1) * _lineSpace;
}

int32_t Staff::GetBottom() const {
    return _top + (_lineCount - 1) * _lineSpace;
}

System* Staff::GetSystem() {
    if (auto* simple = dynamic_cast<SimpleStaff*>(this)) return SystemStaffRel::GetSystem(simple);
    auto* bot = dynamic_cast<StaffBot*>(this);
    Check(bot != nullptr, "0", kStaffFile, 40);
    return SystemStaffRel::GetSystem(StaffCustomStaffBotRel::GetStaffCustom(bot));
}

// Computed in 64 bits: a stored spacing or position from a damaged file must
// not overflow. A spacing of 0 (only a damaged file has one) puts every y on
// the bottom line instead of dividing by zero.
int32_t Staff::StepFromY(int32_t y) const {
    int64_t b = GetBottom();
    int64_t s = _lineSpace;
    if (s == 0) return 0;
    int64_t step = (2 * (b - y + s / 4)) / s;
    return static_cast<int32_t>(y >= b ? step : step + 1);
}

int32_t Staff::LedgerLineCount(int32_t step) const {
    int32_t topStep = 2 * _lineCount;
    if (step >= 0 && step <= topStep) return 0;
    return step > 0 ? (step - topStep + 1) / 2 : (step - 1) / 2;
}

int32_t Staff::LedgerCentre(int32_t x, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                            int32_t headOffset) const {
    return MeasurePageX(measureLeft, measureWidth, headerWidth, x) + headOffset;
}

void Staff::DrawLedgerLines(GraphicPort* port, int32_t step, int32_t x, int32_t measureLeft,
                            int32_t measureWidth, int32_t headerWidth, int32_t headOffset) const {
    if (LedgerLineCount(step) == 0) return;
    const int32_t centre = LedgerCentre(x, measureLeft, measureWidth, headerWidth, headOffset);
    const int32_t half = _lineSpace * 200 / 200;
    DrawLedgerLinesBetween(port, step, centre - half, centre + half);
}

void Staff::DrawLedgerLinesBetween(GraphicPort* port, int32_t step, int32_t left, int32_t right) const {
    const int32_t count = LedgerLineCount(step);
    if (count == 0) return;
    port->SetPenSize(1, 1);
    int32_t y = count < 0 ? GetBottom() + _lineSpace : _top - _lineSpace;
    const int32_t advance = count < 0 ? _lineSpace : -_lineSpace;
    for (int32_t i = 0; i < std::abs(count); ++i, y += advance)
        port->DrawLine(left, y, right, y);
}

Rect Staff::LedgerLinesRect(int32_t step, int32_t x, int32_t measureLeft, int32_t measureWidth,
                            int32_t headerWidth, int32_t headOffset) const {
    const int32_t centre = LedgerCentre(x, measureLeft, measureWidth, headerWidth, headOffset);
    const int32_t half = _lineSpace * 200 / 200;
    return LedgerLinesRectBetween(step, centre - half, centre + half);
}

Rect Staff::LedgerLinesRectBetween(int32_t step, int32_t left, int32_t right) const {
    const int32_t count = LedgerLineCount(step);
    if (count == 0) return Rect{0, 0, 0, 0};
    if (count < 0) {
        const int32_t top = GetBottom() + _lineSpace;
        return Rect{left, top, right, top - count * _lineSpace};
    }
    return Rect{left, _top - _lineSpace - count * _lineSpace, right, _top - _lineSpace};
}

int32_t Staff::LedgerOverhangPixels(GraphicPort* port) const {
    // Rounded to whole pixels, at least one.
    const int32_t twice = DeviceLengthInStaff(port, 2 * _lineSpace * kLedgerOverhangPercent / 100);
    return std::max<int32_t>(1, (twice + 1) / 2);
}

int32_t Staff::LedgerOverhang(GraphicPort* port) const {
    // A port of pixels, drawing now or not, measures in its pixels.
    if (!dynamic_cast<WinPort*>(port)) return _lineSpace * kLedgerOverhangPercent / 100;
    return PageLengthOfColumnInStaff(port, LedgerOverhangPixels(port));
}

bool Staff::LedgerSpanOverInk(GraphicPort* port, int32_t x, int32_t inkPixels, bool inkEndsAtX, int32_t& left,
                              int32_t& right) const {
    // Only a port that paints pixels has ink to measure, whether or not it
    // holds its device now: an edit files what a later drawing paints.
    if (!dynamic_cast<WinPort*>(port) || inkPixels <= 0) return false;
    // The glyph's ink in device columns, as DrawChar lays the glyph: its left
    // ink column on x's column, or its right one for a glyph left of x.
    const int32_t origin = port->GetOrigin().h;
    const int32_t column = DeviceLengthInStaff(port, x - origin);
    const int32_t inkLeft = inkEndsAtX ? column - inkPixels + 1 : column;
    const int32_t inkRight = inkEndsAtX ? column : column + inkPixels - 1;
    const int32_t overhang = LedgerOverhangPixels(port);
    // A line leaves out its end point's pixel.
    left = origin + PageLengthOfColumnInStaff(port, inkLeft - overhang);
    right = origin + PageLengthOfColumnInStaff(port, inkRight + overhang + 1);
    return true;
}

Rect Staff::LedgerSpanRect(GraphicPort* port, int32_t step, int32_t left, int32_t right) const {
    int32_t pixel = 1;
    port->ScaleFromDevice(pixel);
    return LedgerLinesRectBetween(step, left - pixel - 1, right + pixel + 1);
}

// A step inside the staff has no pick area and answers the zero rectangle
// without a check; a computed area must not be empty.
Rect Staff::LedgerArea(int32_t step, int32_t centre, int32_t widthPercent) const {
    int32_t count = LedgerLineCount(step);
    if (count == 0) return Rect{0, 0, 0, 0};
    int32_t w = widthPercent * _lineSpace / 200;
    Rect ret{centre - w - 100, 0, centre + w + 100, 0};
    if (count < 0) {
        ret.top = GetBottom() - 100;
        ret.bottom = GetBottom() - count * _lineSpace + 100;
    } else {
        ret.top = _top - count * _lineSpace - 100;
        ret.bottom = _top + 100;
    }
    Check(ret.left < ret.right, "ret.left<ret.right", kStaffFile, 120);
    Check(ret.top < ret.bottom, "ret.top<ret.bottom", kStaffFile, 121);
    return ret;
}

// The thickness setting is in device pixels: the pen is that width in page
// units less one; a setting of 0 draws with the thinnest pen, 0 x 0.
void Staff::DrawLines(GraphicPort* port) const {
    int32_t thickness = GetPrefStaffLineThickness();
    if (thickness != 0) {
        port->ScaleFromDevice(thickness);
        port->SetPenSize(thickness - 1, thickness - 1);
    } else {
        port->SetPenSize(0, 0);
    }
    for (int32_t i = 0; i < _lineCount; ++i) {
        int32_t y = _top + i * _lineSpace;
        port->DrawLine(_left, y, _right, y);
    }
    port->SetPenSize(1, 1);
}

void Staff::Draw(GraphicPort* port, Page*, bool) {
    System* system = GetSystem();
    Page* page = PageSystemRel::GetPage(system);
    port->SetOrigin(OriginH(system, page), OriginV(system));
    DrawLines(port);
    port->SetOrigin(0, 0);
}

// The rectangle reaches one line spacing below the bottom line.
void Staff::AddBoundsToRegion(GraphicPort*, Page* page, RectList& rects, WindowSheet*) {
    System* system = GetSystem();
    int32_t d = OriginH(system, page);
    int32_t t = SystemTop(system);
    rects.push_back(
        Rect{_left - d - 42, _top + t - 42, _right - d + 42, _top + t + _lineCount * _lineSpace + 42});
}
