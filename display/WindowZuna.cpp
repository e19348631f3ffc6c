#include "display/WindowZuna.h"
#include "display/WindowClosingHook.h"

#include "display/DrawnSpannerSets.h"
#include "display/InsertionCaret.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowOverlay.h"
#include "display/WindowSheet.h"
#include "display/handles/ControlPoint.h"
#include "model/structure/document/Document.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "platform/AssertFailed.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceWindow.h"
#include "platform/gdi/SavedClip.h"
#include "port/OpenClip.h"
#include "port/SavedDeviceOffset.h"
#include "port/ScreenMeasuringPort.h"
#include "port/WinPort.h"
#include "port/WinRegion.h"
#include "store/EditStepListener.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

WindowZuna* WindowZuna::instance = nullptr;
int16_t WindowZuna::wndCounter = 0;

namespace {
constexpr const char* kWindowZunaFile = "WindowZuna";

// The score windows alive, so that a symbol's handles go from every window
// that shows them.
std::vector<WindowZuna*>& LiveWindows() {
    static std::vector<WindowZuna*> windows;
    return windows;
}

// A window drawn while another is current publishes its own document's
// preference values for its drawing only: afterwards the current window's
// are published again, so that the commands of the current window never act
// with the values, or the fonts, of another document. The wizard's preview
// keeps the page size it sets and is left alone.
class CurrentPreferencesInWindowZuna {
public:
    explicit CurrentPreferencesInWindowZuna(const WindowZuna* drawn) : _drawn(drawn) {}
    CurrentPreferencesInWindowZuna(const CurrentPreferencesInWindowZuna&) = delete;
    CurrentPreferencesInWindowZuna& operator=(const CurrentPreferencesInWindowZuna&) = delete;
    ~CurrentPreferencesInWindowZuna() {
        const WindowZuna* current = WindowZuna::instance;
        if (current && current != _drawn && !current->IsPreview() && current->GetDocument())
            ApplyAllPreferences(current->GetDocument());
    }

private:
    const WindowZuna* _drawn;
};
} // namespace

WindowZuna::WindowZuna() {
    Construct(MemoryManager::Instance()->NewPool(0), kViewSheetExtent, kViewSheetExtent, kSheetCells);
}

WindowZuna::WindowZuna(NewMemoryPool* pool) {
    Construct(pool, Document::_pageWidth, Document::_pageHeight, kPreviewSheetColumns);
}

void WindowZuna::Construct(NewMemoryPool* pool, int32_t width, int32_t height, int32_t columns) {
    // The printer measures glyphs on a port of the window's scale, as the window measures them.
    static_assert(kWindowPageUnits == ScreenMeasuringPort::kPageUnits &&
                  kWindowPixels == ScreenMeasuringPort::kPixels);
    _graphicPort =
        std::make_unique<WinPort>(nullptr, kWindowPageUnits, kWindowPageUnits, kWindowPixels, kWindowPixels);
    _sheet = std::make_unique<WindowSheet>(_graphicPort.get(), width, height, columns, kSheetCells);
    _pool = pool;
    MakeCurrent();
    _cur = std::make_unique<InsertionCaret>();
    ++wndCounter;
    LiveWindows().push_back(this);
}

WindowZuna::~WindowZuna() {
    RunWindowClosingHook(this);
    std::vector<WindowZuna*>& live = LiveWindows();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // The handles go with the window; the sheet that lists them goes too.
    ControlPointRing::DeleteAll(&_controlPoints);
    --wndCounter;
    Check(wndCounter >= 0, "wndCounter >= 0", kWindowZunaFile, 120);
    Check(_cur != nullptr, "_cur", kWindowZunaFile, 121);
    _cur.reset();
    if (CurrentEditStepListener() == this) SetCurrentEditStepListener(nullptr);
    ForgetDrawContext();
    _graphicPort.reset();
    _sheet.reset();
    if (instance == this) instance = nullptr;
    // The pool goes with the window, unless the store was shut down first (the
    // program's end deletes every pool); another window's pool stays current.
    MemoryManager* manager = MemoryManager::_instance;
    const bool poolAlive =
        manager && _pool &&
        std::find(manager->Pools().begin(), manager->Pools().end(), _pool) != manager->Pools().end();
    if (poolAlive) {
        NewMemoryPool* current = manager->CurrentPoolOrNull();
        manager->DeletePool(_pool);
        if (current && current != _pool) manager->SetCurrentPool(current);
    }
}

void WindowZuna::MakeCurrent() {
    instance = this;
    if (_pool) MemoryManager::Instance()->SetCurrentPool(_pool);
    SetCurrentEditStepListener(this);
    // The commands that follow act on this window's document: its values are
    // the published ones, whatever window drew last or was current before.
    if (!_preview) ApplyPreferences();
}

void WindowZuna::SetPage(Page* page) {
    _page = page;
    _sheet->SetPage(page);
}

void WindowZuna::ApplyPreferences() {
    if (_document) ApplyAllPreferences(_document);
}

// ---- control points ----

void WindowZuna::AddControlPoint(ControlPoint* handle) {
    ControlPointRing::AddLastObject(&_controlPoints, handle);
    handle->InsertHandles(_graphicPort.get(), _sheet.get());
}

void WindowZuna::RemoveControlPoint(ControlPoint* handle) {
    handle->EraseHandles(_graphicPort.get(), _sheet.get());
    ControlPointRing::Remove(&_controlPoints, ControlPointRing::Part::PartOf(handle));
    TrackedDelete(handle);
}

void WindowZuna::RemoveAllControlPoints() {
    while (ControlPoint* handle = _controlPoints.FirstObject())
        RemoveControlPoint(handle);
}

int WindowZuna::RemoveControlPointsBoundTo(const void* object) {
    std::vector<ControlPoint*> bound;
    ControlPointRing::ForEach(&_controlPoints, [&bound, object](ControlPoint* handle) {
        if (handle->IsBoundTo(object)) bound.push_back(handle);
    });
    for (ControlPoint* handle : bound)
        RemoveControlPoint(handle);
    return int(bound.size());
}

ControlPoint* WindowZuna::FindControlPointBoundTo(const void* object) {
    ControlPoint* found = nullptr;
    ControlPointRing::ForEach(&_controlPoints, [&found, object](ControlPoint* handle) {
        if (!found && handle->IsBoundTo(object)) found = handle;
    });
    return found;
}

WindowZuna* WindowZuna::OwnerOf(const WindowSheet* sheet) {
    for (WindowZuna* window : LiveWindows())
        if (sheet && window->GetSheet() == sheet) return window;
    return nullptr;
}

void WindowZuna::PlaceHandlesAtTheirSymbol(WindowSheet* sheet, const void* object) {
    if (!sheet || !object) return;
    for (WindowZuna* window : LiveWindows()) {
        if (window->GetSheet() != sheet) continue;
        ControlPointRing::ForEach(&window->_controlPoints, [window, sheet, object](ControlPoint* handle) {
            if (!handle->FollowsItsSymbol() || !handle->IsBoundTo(object)) return;
            handle->EraseHandles(window->GetPort(), sheet);
            handle->PlaceAtItsSymbol(window->GetPort());
            handle->InsertHandles(window->GetPort(), sheet);
        });
    }
}

void WindowZuna::DeselectAllControlPoints() {
    ControlPointRing::ForEach(&_controlPoints,
                              [this](ControlPoint* handle) { handle->SetSelected(false, this); });
}

void WindowZuna::RemoveCurrentControlPointsBoundTo(const void* object) {
    MemoryManager* manager = MemoryManager::_instance;
    NewMemoryPool* pool = manager ? manager->CurrentPoolOrNull() : nullptr;
    for (WindowZuna* window : LiveWindows())
        if (window == instance || (pool && window->_pool == pool)) window->RemoveControlPointsBoundTo(object);
}

void WindowZuna::DiscardControlPoints() {
    while (ControlPoint* handle = _controlPoints.FirstObject()) {
        ControlPointRing::Remove(&_controlPoints, ControlPointRing::Part::PartOf(handle));
        TrackedDelete(handle);
    }
}

bool WindowZuna::UndoNeedsFullRedraw() const {
    return _fullRedraw != 0 || _controlPoints.FirstObject() != nullptr;
}

// ---- drawing ----

namespace {
// Takes the caret's line off the window before the page under it is drawn
// again: pixels drawn over the inverted line would turn its next inversion
// into a stray line. True when a line was taken off.
bool LiftCaretLine(InsertionCaret* caret, WinPort* port) {
    return caret && port->GetHDC() && caret->Lift(port);
}
} // namespace

void WindowZuna::Paint() {
    const CurrentPreferencesInWindowZuna keepCurrent(this);
    ComputeScrollSteps();
    ApplyPreferences();
    gdi::DeviceContext* dc = _graphicPort->GetHDC();
    Check(dc != nullptr, "theWindow", kWindowZunaFile, 300);
    gdi::IntRect clipBox;
    Check(dc->ClipBox(clipBox) != gdi::RegionKind::Error,
          "GetClipBox(_graphicPort -> GetHDC(), &clipRect) != ERROR", kWindowZunaFile, 302);
    const gdi::IntRect client = ClientRect();
    const gdi::IntPoint oldViewport = dc->SetViewportOrigin(0, 0);
    dc->SetWindowOrigin(0, 0);
    gdi::Region clipRegion(clipBox);
    clipRegion.Offset(oldViewport.x, oldViewport.y);
    gdi::Region clientRegion(client);
    dc->SelectClipRegion(&clientRegion);
    const bool caretShown = LiftCaretLine(_cur.get(), _graphicPort.get());
    if (_document && _page) SetDrawContext(_graphicPort.get(), _document, _page, _sheet.get());
    dc->FillRegion(clipRegion, gdi::Brush::StockWhite());
    if (_document && _page) _sheet->Paint(clipRegion);
    if (WRegion* band = _graphicPort->GetSelection()) {
        // Only where the page was painted again: elsewhere the marked area
        // shows inverted already, and inverting it there would clear it.
        dc->SelectClipRegion(&clipRegion);
        _graphicPort->InvertRegion(band);
        dc->SelectClipRegion(&clientRegion);
    }
    WindowOverlay::Draw(this);
    if (caretShown) _cur->Show(_graphicPort.get());
    dc->SetWindowOrigin(0, 0);
    dc->SetViewportOrigin(0, 0);
    gdi::Region open(kOpenClipRect);
    dc->SelectClipRegion(&open);
    ApplyPreferences();
}

void WindowZuna::ForgetDrawContext() {
    // The drawing context stays as last set; a pass run later (on another
    // window, or on a score being built) must not reach a sheet or a port
    // that has gone.
    PageDrawContext& context = PageDrawContext::Current();
    if (context.sheet == _sheet.get() || context.port == _graphicPort.get()) context = PageDrawContext{};
}

void WindowZuna::Redraw() {
    const CurrentPreferencesInWindowZuna keepCurrent(this);
    if (!_preview) ApplyPreferences();
    // A full redraw clears the marked area, which the port owns.
    _graphicPort->DeleteSelection();
    if (_cur) _cur->Hide(_graphicPort.get());
    // The sheet is emptied and filled again in place, never replaced: the
    // recording, a drag, the drawing context and every other holder of it
    // keep a valid sheet for as long as the window lives.
    _sheet->Reset(Document::_pageWidth, Document::_pageHeight, kSheetCells, kSheetCells);
    _fullRedraw = 1;
    if (gdi::DeviceContext* dc = _graphicPort->GetHDC()) dc->FillRect(ClientRect(), gdi::Brush::StockWhite());
    _sheet->ResumeRecording();
    _sheet->SetPage(_page);
    if (_document && _page && _graphicPort->GetHDC()) {
        SetDrawContext(_graphicPort.get(), _document, _page, _sheet.get());
        DrawPage();
    }
    if (_rebuildHandles) {
        // The handles of the old page are gone; those of the shown kinds are
        // built again from the model for the page now shown.
        DiscardControlPoints();
        _rebuildHandles(this);
        WindowOverlay::Draw(this);
        return;
    }
    // The control points of the page come back, drawn over it.
    const bool drawing = _document && _page && _graphicPort->GetHDC();
    ControlPointRing::ForEach(&_controlPoints, [this, drawing](ControlPoint* handle) {
        handle->InsertHandles(_graphicPort.get(), _sheet.get(), drawing);
    });
    WindowOverlay::Draw(this);
}

void WindowZuna::Update() {
    gdi::DeviceContext* dc = _graphicPort->GetHDC();
    if (!dc || !_document || !_page) return;
    const CurrentPreferencesInWindowZuna keepCurrent(this);
    ApplyPreferences();
    gdi::SavedClip savedClip(dc, gdi::Region(ClientRect()));
    gdi::Region open(kOpenClipRect);
    dc->SelectClipRegion(&open);
    if (WRegion* band = _graphicPort->GetSelection()) {
        _graphicPort->InvertRegion(band);
        _graphicPort->DeleteSelection();
    }
    SetDrawContext(_graphicPort.get(), _document, _page, _sheet.get());
    SavedDeviceOffset savedOffset(*_graphicPort);
    _graphicPort->SetDeviceOffset(-_hPos * _hStep, -_vPos * _vStep);
    LiftCaretLine(_cur.get(), _graphicPort.get());
    // The tempo marks the edit moved by moving the music under them.
    if (_sheet->GetPage() == _page) _sheet->RefileTempoMarks();
    _sheet->RedrawDirty();
    WindowOverlay::Draw(this);
}

void WindowZuna::LiftMarkedArea() {
    gdi::DeviceContext* dc = _graphicPort->GetHDC();
    WRegion* band = _graphicPort->GetSelection();
    if (!dc || !band) return;
    gdi::SavedClip savedClip(dc, gdi::Region(ClientRect()));
    gdi::Region open(kOpenClipRect);
    dc->SelectClipRegion(&open);
    _graphicPort->InvertRegion(band);
}

// ---- scrolling and zoom ----

WindowZuna::PageSize WindowZuna::DevicePageSize(const GraphicPort& port) {
    PageSize size{Document::_pageWidth, Document::_pageHeight};
    port.ScaleToDevice(size.width);
    port.ScaleToDevice(size.height);
    return size;
}

int16_t WindowZuna::FitZoom(int fit, int areaWidth, int areaHeight, PageSize pageAtActualSize) {
    const int byWidth = areaWidth * 100 / std::max<int32_t>(1, pageAtActualSize.width);
    const int byHeight = areaHeight * 100 / std::max<int32_t>(1, pageAtActualSize.height);
    // A tiny window still shows the page at the smallest zoom, never at 0.
    return int16_t(
        std::clamp(fit == kFitPage ? std::min(byWidth, byHeight) : byWidth, int(kMinZoom), int(kMaxZoom)));
}

WindowZuna::PageSize WindowZuna::PageSizeAt(int16_t zoom) {
    const int16_t before = _graphicPort->_zoomRatio;
    _graphicPort->_zoomRatio = zoom;
    const PageSize page = DevicePageSize(*_graphicPort);
    _graphicPort->_zoomRatio = before;
    return page;
}

int16_t WindowZuna::FittedZoom(int16_t choice) {
    return FitZoom(choice == kChoiceFitPage ? kFitPage : kFitWidth, ClientWidth(), ClientHeight(),
                   PageSizeAt(GraphicPort::kActualSize));
}

int16_t WindowZuna::ScrollStep(int32_t pageLength) {
    // A step of at least one pixel keeps every division by the step defined.
    return int16_t(std::max<int32_t>(1, pageLength / kStepsPerPage));
}

int WindowZuna::ScrollMaximum(int32_t pageLength, int clientLength, int16_t step) {
    return std::max(0, (step + pageLength - clientLength + kScrollMargin) / step);
}

void WindowZuna::ComputeScrollSteps() {
    const PageSize page = DevicePageSize(*_graphicPort);
    _hStep = ScrollStep(page.width);
    _vStep = ScrollStep(page.height);
}

gdi::IntRect WindowZuna::ClientRect() const {
    gdi::DeviceWindow* window = _graphicPort->GetWindow();
    return window ? window->ClientRect() : gdi::IntRect{};
}

WindowZuna::ScrollBar WindowZuna::GetScrollBar(bool) const {
    return ScrollBar{};
}

void WindowZuna::SetScrollBar(bool, const ScrollBar&) {}

int WindowZuna::ClientWidth() const {
    const gdi::IntRect r = ClientRect();
    return r.right - r.left;
}

int WindowZuna::ClientHeight() const {
    const gdi::IntRect r = ClientRect();
    return r.bottom - r.top;
}

void WindowZuna::Scroll(bool vertical, int16_t position) {
    ScrollBar bar = GetScrollBar(vertical);
    int16_t& current = vertical ? _vPos : _hPos;
    const int step = vertical ? _vStep : _hStep;
    bar.position = position;
    SetScrollBar(vertical, bar);
    const int delta = (current - position) * step;
    if (vertical)
        ScrollClient(0, delta);
    else
        ScrollClient(delta, 0);
    current = position;
    const Point offset = _graphicPort->GetDeviceOffset();
    if (vertical)
        _graphicPort->SetDeviceOffset(offset.h, -position * step);
    else
        _graphicPort->SetDeviceOffset(-position * step, offset.v);
}

void WindowZuna::ScrollHorizontalLines(int direction) {
    ComputeScrollSteps();
    const int maximum = GetScrollBar(false).maximum;
    Scroll(false, int16_t(std::clamp(_hPos + direction, 0, std::max(0, maximum))));
}

void WindowZuna::ScrollVerticalLines(int direction) {
    ComputeScrollSteps();
    const int maximum = GetScrollBar(true).maximum;
    Scroll(true, int16_t(std::clamp(_vPos + direction, 0, std::max(0, maximum))));
}

void WindowZuna::ScrollHorizontalPage(int direction) {
    ComputeScrollSteps();
    const int maximum = GetScrollBar(false).maximum;
    Scroll(false, int16_t(std::clamp(_hPos + direction * (ClientWidth() / _hStep), 0, std::max(0, maximum))));
}

void WindowZuna::ScrollVerticalPage(int direction) {
    ComputeScrollSteps();
    const int maximum = GetScrollBar(true).maximum;
    Scroll(true, int16_t(std::clamp(_vPos + direction * (ClientHeight() / _vStep), 0, std::max(0, maximum))));
}

void WindowZuna::ScrollHorizontalTo(int position) {
    ComputeScrollSteps();
    Scroll(false, int16_t(position));
}

void WindowZuna::ScrollVerticalTo(int position) {
    ComputeScrollSteps();
    Scroll(true, int16_t(position));
}

void WindowZuna::ResetScroll() {
    for (bool vertical : {false, true}) {
        ScrollBar bar = GetScrollBar(vertical);
        bar.position = 0;
        SetScrollBar(vertical, bar);
    }
    _graphicPort->ClearDeviceOffset();
    _hPos = _vPos = 0;
}

void WindowZuna::LeaveZoom() {
    _graphicPort->DeleteSelection();
    // The play cursor leaves the window at the old zoom; it is drawn again,
    // at the new one, once the page has been drawn.
    if (_playCursorHook) _playCursorHook(this, true);
    ClearMarkSets();
}

void WindowZuna::ZoomInForce() {
    if (_playCursorHook) _playCursorHook(this, false);
}

void WindowZuna::SetZoom(int percent) {
    LeaveZoom();
    const int width = ClientWidth(), height = ClientHeight();
    if (percent == kFitPage || percent == kFitWidth)
        percent = FittedZoom(percent == kFitPage ? kChoiceFitPage : kChoiceFitWidth);
    const ScrollBar oldH = GetScrollBar(false), oldV = GetScrollBar(true);
    InvalidateClient();
    const float fh = oldH.maximum > 0 ? float(_hPos) / float(oldH.maximum) : 0.0f;
    const float fv = oldV.maximum > 0 ? float(_vPos) / float(oldV.maximum) : 0.0f;
    _graphicPort->_zoomRatio = int16_t(percent);
    ComputeScrollSteps();
    const PageSize page = DevicePageSize(*_graphicPort);
    const int hMax = ScrollMaximum(page.width, width, _hStep);
    const int vMax = ScrollMaximum(page.height, height, _vStep);
    _hPos = hMax ? int16_t(std::lround(hMax * fh)) : 0;
    _vPos = vMax ? int16_t(std::lround(vMax * fv)) : 0;
    SetScrollBar(false, ScrollBar{0, hMax, _hPos});
    SetScrollBar(true, ScrollBar{0, vMax, _vPos});
    _graphicPort->SetDeviceOffset(-_hPos * _hStep, -_vPos * _vStep);
    ZoomInForce();
}

// ---- edit steps ----

void WindowZuna::NoteStepStart() {
    _undoPage = _page;
    _cut = 0;
}

void WindowZuna::NoteStepEnd() {
    _redoPage = _page;
    SetUndoAvailable();
}

void WindowZuna::StepOpening() {
    // The edit draws and erases objects at once: the caret's line leaves the
    // window first, and comes back at its next blink.
    LiftCaretLine(_cur.get(), _graphicPort.get());
    _fullRedrawBeforeStep = _fullRedraw;
    _fullRedraw = 0;
    _redrawAfterStep = false;
    _sheet->MarkStepStart();
}

void WindowZuna::StepOpened() {
    _stepBefore = StepBefore{_undo, _redo, _cut, _fullRedrawBeforeStep, _undoPage, _redoPage};
    NoteStepStart();
    _sheet->SetAsideCommandsBeforeMark();
}

void WindowZuna::StepDiscarded() {
    // The previous step stays the one that Undo takes back, and so does its
    // need of a full redraw (a recording that turned to pages it added, which
    // its undo takes away): a step that changed nothing does not forget it.
    if (_fullRedrawBeforeStep) _fullRedraw = 1;
    _sheet->DropCommandsAfterMark();
}

void WindowZuna::StepRolledBack() {
    _undo = _stepBefore.undo;
    _redo = _stepBefore.redo;
    _cut = _stepBefore.cut;
    _undoPage = _stepBefore.undoPage;
    _redoPage = _stepBefore.redoPage;
    // A page drawn anew during the step left the previous step's records
    // behind: its undo draws the page in full.
    if (_stepBefore.fullRedraw) _fullRedraw = 1;
    _sheet->GiveBackCommandsSetAside();
}

void WindowZuna::StepClosed() {
    NoteStepEnd();
    SetDocumentModified(true);
    // Whatever door added or removed pages in the step (a lyric clicked or
    // pasted that sent systems on to a new page, a command, a recording),
    // the page list counts the document's pages once it closes.
    PagesChanged();
}

void WindowZuna::RecordingSuspended() {
    _sheet->SuspendRecording();
}

void WindowZuna::RecordingResumed() {
    _sheet->ResumeRecording();
}

void WindowZuna::Undo() {
    if (!_undo) return;
    LiftCaretLine(_cur.get(), _graphicPort.get());
    // The clipboard hears the undo of a cut through the memory manager's step hooks.
    _cut = 0;
    _undo = 0;
    _redo = 1;
    if (UndoNeedsFullRedraw()) _fullRedraw = 1;
    const int32_t width = Document::_pageWidth, height = Document::_pageHeight;
    _sheet->Undo(_fullRedraw != 0);
    SetDocumentModified(true);
    FollowPageFormat(width, height);
    ShowStepPage(_undoPage);
}

void WindowZuna::Redo() {
    if (!_redo) return;
    LiftCaretLine(_cur.get(), _graphicPort.get());
    _undo = 1;
    _redo = 0;
    if (UndoNeedsFullRedraw()) _fullRedraw = 1;
    const int32_t width = Document::_pageWidth, height = Document::_pageHeight;
    _sheet->Redo(_fullRedraw != 0);
    SetDocumentModified(true);
    FollowPageFormat(width, height);
    ShowStepPage(_redoPage);
}

void WindowZuna::RollBackStep(bool show) {
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPoolOrNull();
    if (!pool || !pool->InStep()) return;
    if (pool->StepPending()) {
        MemoryManager::Instance()->EndEdit();
        if (show) Update();
        return;
    }
    LiftCaretLine(_cur.get(), _graphicPort.get());
    // The page the step began on: the roll-back gives back the step before's.
    Page* stepPage = _undoPage;
    if (UndoNeedsFullRedraw()) _fullRedraw = 1;
    const int32_t width = Document::_pageWidth, height = Document::_pageHeight;
    _sheet->RollBack(_fullRedraw != 0);
    if (!show) return;
    FollowPageFormat(width, height);
    ShowStepPage(stepPage);
}

void WindowZuna::ChangeWithinLastStep(const std::function<void()>& change) {
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPool();
    if (pool->InStep()) {
        change();
        return;
    }
    EditStepListener* listener = CurrentEditStepListener();
    SetCurrentEditStepListener(nullptr);
    if (!_undo && !_redo) {
        pool->SuspendRecording();
        change();
        pool->ResumeRecording();
    } else {
        const bool undone = _redo != 0;
        if (undone) pool->Redo();
        pool->ResumeEdit();
        change();
        pool->EndEdit();
        if (undone) pool->Undo();
    }
    SetCurrentEditStepListener(listener);
}

void WindowZuna::FollowPageFormat(int32_t widthBefore, int32_t heightBefore) {
    if (widthBefore == Document::_pageWidth && heightBefore == Document::_pageHeight) return;
    if (_zoomChoice == kChoiceFitPage)
        SetZoom(kFitPage);
    else if (_zoomChoice == kChoiceFitWidth)
        SetZoom(kFitWidth);
    else
        SetZoom(_graphicPort->_zoomRatio);
    _fullRedraw = 1;
}

void WindowZuna::ShowStepPage(Page* stepPage) {
    if (!_fullRedraw && stepPage == _page) {
        Update();
    } else {
        if (stepPage && stepPage != _page) SetPage(stepPage);
        Redraw();
    }
    PagesChanged();
}
