#include "display/InsertionCaret.h"

#include "display/ZunaClick.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/ParentAccessors.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/gdi/SavedMixMode.h"
#include "port/GraphicPort.h"
#include "port/WinPort.h"

#include <algorithm>
#include <chrono>

namespace {

// The caret stands where the next note or rest is drawn: after the header
// measured at the size of the chords' and rests' drawing context, not at the
// staff's line space.
constexpr int32_t kCaretHeaderSize = 100;

int32_t& IntervalInInsertionCaret() {
    static int32_t interval = InsertionCaret::kDefaultBlinkInterval;
    return interval;
}

InsertionCaret::Clock& ClockInUse() {
    static InsertionCaret::Clock clock;
    return clock;
}

int64_t Now() {
    if (ClockInUse()) return ClockInUse()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The port's device context when it draws on one; other ports (a recording
// port) only take the line.
gdi::DeviceContext* DeviceContextOf(GraphicPort* port) {
    auto* winPort = dynamic_cast<WinPort*>(port);
    return winPort ? winPort->GetHDC() : nullptr;
}
} // namespace

InsertionCaret::InsertionCaret()
    : _drawn(0), _enabled(1), _lastToggle(Now()), _position(0),
      _coordinate(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}

void InsertionCaret::SetBlinkInterval(int32_t milliseconds) {
    IntervalInInsertionCaret() = milliseconds;
}

int32_t InsertionCaret::BlinkInterval() {
    return IntervalInInsertionCaret();
}

void InsertionCaret::SetClock(Clock clock) {
    ClockInUse() = std::move(clock);
}

void InsertionCaret::Blink(GraphicPort* port, const Page* shown) {
    if (!_coordinate.GetMeasureStaff() || !_enabled) return;
    const bool steady = IntervalInInsertionCaret() <= 0;
    if (steady && _drawn) return;
    if (!steady && Now() - _lastToggle < IntervalInInsertionCaret()) return;
    Toggle(port, shown);
}

void InsertionCaret::Show(GraphicPort* port) {
    if (!_coordinate.GetMeasureStaff() || !_enabled || _drawn) return;
    Toggle(port);
}

void InsertionCaret::Toggle(GraphicPort* port, const Page* shown) {
    // A refused toggle counts as one too: the place is looked for again at
    // the next toggle, not at every idle pass.
    _lastToggle = Now();
    if (!_drawn && (!KeepPlace() || (shown && _coordinate.GetPage() != shown))) return;
    _drawn = !_drawn;
    InvertLine(port);
}

void InsertionCaret::InvertLine(GraphicPort* port) {
    System* system = SystemPar(_coordinate);
    Page* page = PagePar(_coordinate);
    Measure* measure = MeasurePar(_coordinate);
    Staff* staff = _coordinate.GetMeasureStaff()->GetStaff();

    const Point origin = port->GetOrigin();
    port->SetOrigin(system->GetLeft() - page->GetLeftMargin(), -system->GetTop());
    const int32_t header = MeasureHeaderWidths::Header(port, measure, kCaretHeaderSize);
    const int32_t top = staff->GetTop() - kOverhang;
    const int32_t bottom = staff->GetBottom() + kOverhang;
    const int32_t place = measure->GetLeft() + header +
                          int32_t(double(_position) * double(measure->GetWidth() - header) * 0.001);
    // At the end of the measure the line stands a line space before the bar
    // line, never on it: inverted over a bar line (a final double bar's
    // thick stroke) it would cut the bar line in two.
    const int32_t last = measure->GetLeft() + measure->GetWidth() - staff->GetLineSpace();
    const int32_t x = std::max(measure->GetLeft() + header, std::min(place, last));

    {
        gdi::SavedMixMode invert(DeviceContextOf(port), gdi::MixMode::Invert);
        port->DrawLine(x, top, x, bottom);
    }
    port->SetOrigin(origin.h, origin.v);
}

void InsertionCaret::MoveTo(GraphicPort* port, Document* document, Page* page, int32_t h, int32_t v) {
    if (_drawn && _enabled) Toggle(port);
    SystemCrd systemCrd(document, page, nullptr);
    System* system = FindSystemAtY(systemCrd, h, v);
    if (!system) {
        // Nothing to stand in: the caret stays unplaced and does not blink.
        _coordinate = MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        _position = 0;
        return;
    }
    h -= page->GetLeftMargin();
    v -= system->GetTop();

    MeasureStaffCrd found(document, nullptr, page, system, nullptr, nullptr, nullptr);
    FindMeasureStaffAt(found, h, v);
    _coordinate = found;

    Measure* measure = found.GetMeasure();
    h -= measure->GetLeft() - system->GetLeft();
    const int32_t header = MeasureHeaderWidths::Header(port, measure, kCaretHeaderSize);
    const int32_t usable = measure->GetWidth() - header;
    // A measure without usable width puts the caret at its start.
    const double position = usable > 0 ? double(h - header) * (1000.0 / usable) : 0.0;
    _position = int32_t(std::clamp(position, 0.0, 1000.0));
}

const MeasureStaffCrd* InsertionCaret::GetCoordinate() {
    KeepPlace();
    return &_coordinate;
}

bool InsertionCaret::KeepPlace() {
    MeasureStaff* placed = _coordinate.GetMeasureStaff();
    Measure* measure = _coordinate.GetMeasure();
    Document* document = _coordinate.document;
    if (!placed || !measure || !document) return false;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* each : Children<SystemMeasureRel>(system)) {
                if (each != measure) continue;
                for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                    if (cell == placed) {
                        _coordinate = MeasureStaffCrd(document, DocMeasureStaffRel::GetDocStaff(cell), page,
                                                      system, measure, cell->GetStaff(), cell);
                        return true;
                    }
            }
    _coordinate = MeasureStaffCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    _position = 0;
    return false;
}

bool InsertionCaret::Lift(GraphicPort* port) {
    if (!_drawn) return false;
    Toggle(port);
    return true;
}

void InsertionCaret::Hide(GraphicPort* port) {
    if (_drawn && _enabled) Toggle(port);
    _enabled = 0;
}
