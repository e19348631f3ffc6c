#include "midi/PlayCursor.h"

#include "display/WindowZuna.h"
#include "midi/PlayPosition.h"
#include "midi/PlayedBeats.h"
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
#include <cstdlib>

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

void PlayCursor::ForgetWindow(WindowZuna* window) {
    if (!gCursor || gCursor->_window != window) return;
    gCursor->_drawn = false;
    Destroy();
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

int32_t PlayCursor::SystemHeight(System* system) {
    if (system == _system) return _systemHeight;
    // The lowest line is the bottom line of the system's last staff: of a
    // group's last sub-staff, the gaps between its sub-staves counted.
    MultiStaff* last = nullptr;
    for (MultiStaff* staff : Children<SystemStaffRel>(system))
        last = staff;
    _system = system;
    _systemHeight = last && (!last->IsCustom() || last->FirstStaff()) ? last->GetBottom() : 0;
    return _systemHeight;
}

PlayCursor::Bar PlayCursor::BarAt(Measure* measure, int16_t beatIndex) {
    System* system = SystemMeasureRel::GetSystem(measure);
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    if (!system || !page) return {};
    const int32_t header = MeasureHeaderWidths::Header(_window->GetPort(), measure, _size);
    // The beats of a multi-measure rest are those of every measure it stands
    // for; a measure holding more than its meter has the beats it plays.
    const int32_t beats = PlayedBeats::Of(measure);
    const int32_t step = (measure->GetWidth() - header) / beats;
    const int32_t x =
        measure->GetLeft() - system->GetLeft() + page->GetLeftMargin() + beatIndex * step + header;
    return {x, system->GetTop(), system->GetTop() + SystemHeight(system)};
}

void PlayCursor::Invert(const Bar& bar) const {
    WinPort* port = _window->GetPort();
    if (!port || !port->GetHDC()) return; // no surface to draw on: nothing is shown either
    const int32_t half = std::max<int32_t>(1, _size / kLineWidthDivisor);
    const Point offset = port->GetDeviceOffset();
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
        // The rectangle came out moved by the scroll offset already, and the
        // inversion moves it by the offset again: take one of them back.
        port->OffsetRegion(region, -offset.h, -offset.v);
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

int PlayCursor::ScrollPositionFor(int32_t p, int32_t margin, int32_t pageLength, int clientLength,
                                  int16_t step) {
    const int maximum = WindowZuna::ScrollMaximum(pageLength, clientLength, step);
    const int32_t span = pageLength + step - clientLength;
    // A window as large as the page has nowhere to scroll.
    if (span <= 0 || maximum <= 0) return -1;
    return int(std::clamp<int64_t>(int64_t(p - margin) * maximum / span, 0, maximum));
}

bool PlayCursor::ScrollIntoView() {
    Measure* measure = PlayPosition::GetMeasure();
    WinPort* port = _window->GetPort();
    if (!measure || !port || PageToShow()) return false;
    Page* page = _window->GetPage();
    const Bar bar = BarAt(measure, PlayPosition::GetBeatIndex());
    int32_t x = bar.x, top = bar.top, bottom = bar.bottom;
    int32_t leftMargin = page->GetLeftMargin(), topMargin = page->GetTopMargin();
    for (int32_t* value : {&x, &top, &bottom, &leftMargin, &topMargin})
        port->ScaleToDevice(*value);
    const Point origin = port->GetDeviceOffset();
    const int32_t left = std::abs(origin.h), upper = std::abs(origin.v);
    const int width = _window->ClientWidth(), height = _window->ClientHeight();
    _window->ComputeScrollSteps();
    const WindowZuna::PageSize pageSize = WindowZuna::DevicePageSize(*port);
    const int across =
        x < left || x > left + width - kEdgeMargin
            ? ScrollPositionFor(x, leftMargin, pageSize.width, width, _window->HorizontalStep())
            : -1;
    const int down =
        top < upper || top > upper + height - kEdgeMargin || bottom > upper + height - kEdgeMargin
            ? ScrollPositionFor(top, topMargin, pageSize.height, height, _window->VerticalStep())
            : -1;
    const bool acrossMoves = across >= 0 && across != _window->HorizontalPosition();
    const bool downMoves = down >= 0 && down != _window->VerticalPosition();
    if (!acrossMoves && !downMoves) return false;
    // The bar goes before the pixels move; the repaint shows the page
    // without it, and the next update draws it at its new place.
    Hide();
    if (acrossMoves) _window->ScrollHorizontalTo(across);
    if (downMoves) _window->ScrollVerticalTo(down);
    _window->InvalidateWindow();
    MarkVisible();
    return true;
}
