#include "midi/PlayCursor.h"

#include "display/WindowZuna.h"
#include "midi/PlayPosition.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "port/WRegion.h"
#include "port/WinPort.h"

#include <algorithm>

namespace {
PlayCursor* gCursor = nullptr;
constexpr int32_t kFallbackLineSpace = 100;
constexpr int kFollowPlaybackOn = 1;
// The bar's line is this fraction of a line space wide.
constexpr int32_t kLineWidthDivisor = 8;
} // namespace

PlayCursor* PlayCursor::Instance(WindowZuna* window) {
    if (gCursor) return gCursor;
    if (!window || !window->GetDocument() || GetPrefFollowPlayback() != kFollowPlaybackOn) return nullptr;
    gCursor = new PlayCursor(window);
    return gCursor;
}

PlayCursor* PlayCursor::Existing() {
    return gCursor;
}

void PlayCursor::Destroy() {
    delete gCursor;
    gCursor = nullptr;
}

PlayCursor::PlayCursor(WindowZuna* window) : _window(window) {
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(window->GetDocument()))
        if (Staff* staff = Children<DocStaffStaffRel>(docStaff).Next())
            _size = std::max(_size, staff->GetLineSpace());
    if (_size <= 0) _size = kFallbackLineSpace;
}

PlayCursor::~PlayCursor() {
    if (_drawn && _shown) Invert(_bar);
}

PlayCursor::Bar PlayCursor::BarAt(Measure* measure, int16_t beatIndex) const {
    System* system = SystemMeasureRel::GetSystem(measure);
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    if (!system || !page) return {};
    const int32_t header = MeasureHeaderWidths::Header(_window->GetPort(), measure, _size);
    const int32_t beats = std::max<int32_t>(1, measure->GetBeats());
    const int32_t step = (measure->GetWidth() - header) / beats;
    const int32_t x =
        measure->GetLeft() - system->GetLeft() + page->GetLeftMargin() + beatIndex * step + header;
    int32_t height = 0;
    for (MultiStaff* staff : Children<SystemStaffRel>(system))
        height = staff->GetTop() + staff->GetHeight();
    return {x, system->GetTop(), system->GetTop() + height};
}

void PlayCursor::Invert(const Bar& bar) const {
    WinPort* port = _window->GetPort();
    if (!port || !port->GetHDC()) return; // no surface to draw on: nothing is shown either
    const int32_t half = std::max<int32_t>(1, _size / kLineWidthDivisor);
    const struct {
        int32_t left, top, right, bottom;
    } pieces[] = {
        {bar.x - half, bar.top - _size, bar.x + half, bar.bottom + _size},
        {bar.x - _size, bar.top - 2 * _size, bar.x + _size, bar.top - _size},
        {bar.x - _size, bar.bottom + _size, bar.x + _size, bar.bottom + 2 * _size},
    };
    for (const auto& piece : pieces) {
        WRegion* region = port->NewRegion();
        Point topLeft{piece.left, piece.top}, bottomRight{piece.right, piece.bottom};
        port->RectRegion(region, &topLeft, &bottomRight);
        port->InvertRegion(region);
        delete region;
    }
}

Page* PlayCursor::PageToShow() const {
    Measure* measure = PlayPosition::GetMeasure();
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    return page && page != _window->GetPage() ? page : nullptr;
}

void PlayCursor::PageTurned() {
    _drawn = false;
}

void PlayCursor::Update() {
    Measure* measure = PlayPosition::GetMeasure();
    if (!measure || !_shown || PageToShow()) return;
    WinPort* port = _window->GetPort();
    if (_drawn && port && !(port->GetDeviceOffset() == _drawnOffset)) {
        // The window scrolled since the bar was drawn: its pixels are no
        // longer where an inversion would find them. The score is drawn afresh.
        _window->Redraw();
        _drawn = false;
    }
    if (_drawn) Invert(_bar);
    _measure = measure;
    _beatIndex = PlayPosition::GetBeatIndex();
    _bar = BarAt(_measure, _beatIndex);
    Invert(_bar);
    if (port) _drawnOffset = port->GetDeviceOffset();
    _drawn = true;
}

void PlayCursor::Hide() {
    if (_drawn && _shown) Invert(_bar);
    _drawn = false;
    _shown = false;
}
