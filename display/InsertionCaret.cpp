#include "display/InsertionCaret.h"

#include "display/ZunaClick.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/ParentAccessors.h"
#include "model/structure/staves/Staff.h"
#include "platform/gdi/SavedMixMode.h"
#include "port/GraphicPort.h"
#include "port/WinPort.h"

#include <algorithm>

namespace {
// The port's device context when it draws on one; other ports (a recording
// port) only take the line.
gdi::DeviceContext* DeviceContextOf(GraphicPort* port) {
    auto* winPort = dynamic_cast<WinPort*>(port);
    return winPort ? winPort->GetHDC() : nullptr;
}
} // namespace

InsertionCaret::InsertionCaret()
    : _drawn(0), _enabled(1), _blinkCounter(0), _position(0),
      _coordinate(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}

void InsertionCaret::Blink(GraphicPort* port) {
    if (!_coordinate.GetMeasureStaff() || !_enabled) return;
    if (_blinkCounter < kBlinkThreshold) {
        ++_blinkCounter;
        return;
    }
    _drawn = !_drawn;
    _blinkCounter = 0;
    InvertLine(port);
}

void InsertionCaret::InvertLine(GraphicPort* port) {
    System* system = SystemPar(_coordinate);
    Page* page = PagePar(_coordinate);
    Measure* measure = MeasurePar(_coordinate);
    Staff* staff = _coordinate.GetMeasureStaff()->GetStaff();

    const Point origin = port->GetOrigin();
    port->SetOrigin(system->GetLeft() - page->GetLeftMargin(), -system->GetTop());
    const int32_t header = MeasureHeaderWidths::Header(port, measure, staff->GetLineSpace());
    const int32_t top = staff->GetTop() - kOverhang;
    const int32_t bottom = staff->GetBottom() + kOverhang;
    const int32_t x = measure->GetLeft() + header +
                      int32_t(double(_position) * double(measure->GetWidth() - header) * 0.001);

    {
        gdi::SavedMixMode invert(DeviceContextOf(port), gdi::MixMode::Invert);
        port->DrawLine(x, top, x, bottom);
    }
    port->SetOrigin(origin.h, origin.v);
}

void InsertionCaret::MoveTo(GraphicPort* port, Document* document, Page* page, int32_t h, int32_t v) {
    if (_drawn && _enabled) {
        _blinkCounter = kBlinkThreshold;
        Blink(port);
    }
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
    const int32_t header =
        MeasureHeaderWidths::Header(port, measure, found.GetMeasureStaff()->GetStaff()->GetLineSpace());
    const int32_t usable = measure->GetWidth() - header;
    // A measure without usable width puts the caret at its start.
    const double position = usable > 0 ? double(h - header) * (1000.0 / usable) : 0.0;
    _position = int32_t(std::clamp(position, 0.0, 1000.0));
}

void InsertionCaret::Hide(GraphicPort* port) {
    if (_drawn && _enabled) {
        _blinkCounter = kBlinkThreshold;
        Blink(port);
    }
    _enabled = 0;
}
