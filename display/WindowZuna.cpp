#include "display/WindowZuna.h"

#include "display/DrawnSpannerSets.h"
#include "display/InsertionCaret.h"
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/structure/Document.h"
#include "model/structure/DocumentPreferencesRel.h"
#include "platform/AssertFailed.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceWindow.h"
#include "port/WinPort.h"
#include "port/WinRegion.h"
#include "store/MemoryManager.h"

#include <algorithm>
#include <cmath>

WindowZuna* WindowZuna::instance = nullptr;
int16_t WindowZuna::wndCounter = 0;

namespace {
constexpr const char* kFile = "WindowZuna";
constexpr int kFarClip = 32000;
const PortColor kWhite = 0xFFFFFF;
} // namespace

WindowZuna::WindowZuna() {
    Construct(MemoryManager::Instance()->NewPool(0), 15000, 15000, 10);
}

WindowZuna::WindowZuna(NewMemoryPool* pool) {
    Construct(pool, Document::_pageWidth, Document::_pageHeight, 5);
}

void WindowZuna::Construct(NewMemoryPool* pool, int32_t width, int32_t height, int32_t columns) {
    _graphicPort = new WinPort(nullptr, 1500, 1500, 72, 72);
    _sheet = new WindowSheet(_graphicPort, width, height, columns, 10);
    _pool = pool;
    MakeCurrent();
    _cur = new InsertionCaret();
    ++wndCounter;
}

WindowZuna::~WindowZuna() {
    --wndCounter;
    Check(wndCounter >= 0, "wndCounter >= 0", kFile, 120);
    Check(_cur != nullptr, "_cur", kFile, 121);
    delete _cur;
    if (CurrentEditStepListener() == this) SetCurrentEditStepListener(nullptr);
    delete _graphicPort;
    delete _sheet;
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
}

void WindowZuna::SetPage(Page* page) {
    _page = page;
    _sheet->SetPage(page);
}

void WindowZuna::ApplyPreferences() {
    if (_document) ApplyAllPreferences(_document);
}

// ---- drawing ----

void WindowZuna::Paint() {
    ComputeScrollSteps();
    ApplyPreferences();
    gdi::DeviceContext* dc = _graphicPort->GetHDC();
    Check(dc != nullptr, "theWindow", kFile, 300);
    gdi::IntRect clipBox;
    Check(dc->ClipBox(clipBox) != gdi::RegionKind::Error,
          "GetClipBox(_graphicPort -> GetHDC(), &clipRect) != ERROR", kFile, 302);
    const gdi::IntRect client = ClientRect();
    const gdi::IntPoint oldViewport = dc->SetViewportOrigin(0, 0);
    dc->SetWindowOrigin(0, 0);
    gdi::Region clipRegion(clipBox);
    clipRegion.Offset(oldViewport.x, oldViewport.y);
    gdi::Region clientRegion(client);
    dc->SelectClipRegion(&clientRegion);
    if (_document && _page) SetDrawContext(_graphicPort, _document, _page, _sheet);
    dc->FillRegion(clipRegion, gdi::Brush::StockWhite());
    if (_document && _page) _sheet->Paint(clipRegion);
    if (WRegion* band = _graphicPort->GetSelection()) _graphicPort->InvertRegion(band);
    dc->SetWindowOrigin(0, 0);
    dc->SetViewportOrigin(0, 0);
    gdi::Region far(gdi::IntRect{-kFarClip, -kFarClip, kFarClip, kFarClip});
    dc->SelectClipRegion(&far);
    ApplyPreferences();
}

void WindowZuna::Redraw() {
    ApplyPreferences();
    _graphicPort->SetSelection(nullptr);
    if (_cur) _cur->Hide(_graphicPort);
    const int16_t voice = _sheet->CurrentVoice();
    delete _sheet;
    _fullRedraw = 1;
    if (gdi::DeviceContext* dc = _graphicPort->GetHDC()) dc->FillRect(ClientRect(), gdi::Brush::StockWhite());
    _sheet = new WindowSheet(_graphicPort, Document::_pageWidth, Document::_pageHeight, 10, 10);
    _sheet->ResumeRecording();
    _sheet->SetPage(_page);
    _sheet->SetCurrentVoice(voice);
    if (_document && _page && _graphicPort->GetHDC()) {
        SetDrawContext(_graphicPort, _document, _page, _sheet);
        DrawPage();
    }
    // The control points of the page come back here once they exist.
}

void WindowZuna::Update() {
    gdi::DeviceContext* dc = _graphicPort->GetHDC();
    if (!dc || !_document || !_page) return;
    ApplyPreferences();
    gdi::Region saved;
    if (!dc->GetClipRegion(saved)) saved = gdi::Region(ClientRect());
    gdi::Region far(gdi::IntRect{-kFarClip, -kFarClip, kFarClip, kFarClip});
    dc->SelectClipRegion(&far);
    if (WRegion* band = _graphicPort->GetSelection()) {
        _graphicPort->InvertRegion(band);
        delete band;
        _graphicPort->SetSelection(nullptr);
    }
    SetDrawContext(_graphicPort, _document, _page, _sheet);
    const Point offset = _graphicPort->GetDeviceOffset();
    _graphicPort->SetDeviceOffset(-_hPos * _hStep, -_vPos * _vStep);
    _sheet->RedrawDirty();
    dc->SelectClipRegion(&saved);
    _graphicPort->SetDeviceOffset(offset.h, offset.v);
}

// ---- scrolling and zoom ----

void WindowZuna::ComputeScrollSteps() {
    int32_t width = Document::_pageWidth, height = Document::_pageHeight;
    _graphicPort->ScaleToDevice(width);
    _graphicPort->ScaleToDevice(height);
    // A step of at least one pixel keeps every division by the step defined.
    _hStep = int16_t(std::max<int32_t>(1, int16_t(width) / kStepsPerPage));
    _vStep = int16_t(std::max<int32_t>(1, int16_t(height) / kStepsPerPage));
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

void WindowZuna::SetZoom(int percent) {
    if (WRegion* band = _graphicPort->GetSelection()) {
        delete band;
        _graphicPort->SetSelection(nullptr);
    }
    // The play cursor is hidden and shown again here once playback exists.
    ClearMarkSets();
    const int width = ClientWidth(), height = ClientHeight();
    if (percent == kFitPage || percent == kFitWidth) {
        _graphicPort->_zoomRatio = 100;
        int32_t pageWidth = Document::_pageWidth, pageHeight = Document::_pageHeight;
        _graphicPort->ScaleToDevice(pageWidth);
        _graphicPort->ScaleToDevice(pageHeight);
        const int byWidth = width * 100 / std::max<int32_t>(1, pageWidth);
        const int byHeight = height * 100 / std::max<int32_t>(1, pageHeight);
        // A tiny window still shows the page at the smallest zoom, never at 0.
        percent = std::clamp(percent == kFitPage ? std::min(byWidth, byHeight) : byWidth, int(kMinZoom),
                             int(kMaxZoom));
    }
    const ScrollBar oldH = GetScrollBar(false), oldV = GetScrollBar(true);
    InvalidateClient();
    const float fh = oldH.maximum > 0 ? float(_hPos) / float(oldH.maximum) : 0.0f;
    const float fv = oldV.maximum > 0 ? float(_vPos) / float(oldV.maximum) : 0.0f;
    _graphicPort->_zoomRatio = int16_t(percent);
    ComputeScrollSteps();
    int32_t pageWidth = Document::_pageWidth, pageHeight = Document::_pageHeight;
    _graphicPort->ScaleToDevice(pageWidth);
    _graphicPort->ScaleToDevice(pageHeight);
    const int hMax = std::max(0, (_hStep + pageWidth - width + 20) / _hStep);
    const int vMax = std::max(0, (_vStep + pageHeight - height + 20) / _vStep);
    _hPos = hMax ? int16_t(std::lround(hMax * fh)) : 0;
    _vPos = vMax ? int16_t(std::lround(vMax * fv)) : 0;
    SetScrollBar(false, ScrollBar{0, hMax, _hPos});
    SetScrollBar(true, ScrollBar{0, vMax, _vPos});
    _graphicPort->SetDeviceOffset(-_hPos * _hStep, -_vPos * _vStep);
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
    NoteStepStart();
    _fullRedraw = 0;
    _sheet->ClearCommands();
}

void WindowZuna::StepClosed() {
    NoteStepEnd();
    SetDocumentModified(true);
}

void WindowZuna::RecordingSuspended() {
    _sheet->SuspendRecording();
}

void WindowZuna::RecordingResumed() {
    _sheet->ResumeRecording();
}

void WindowZuna::Undo() {
    if (!_undo) return;
    // Undoing a cut empties the internal clipboard here once the clipboard exists.
    _cut = 0;
    _undo = 0;
    _redo = 1;
    _sheet->Undo(_fullRedraw != 0);
    SetDocumentModified(true);
    ShowStepPage(_undoPage);
}

void WindowZuna::Redo() {
    if (!_redo) return;
    _undo = 1;
    _redo = 0;
    _sheet->Redo(_fullRedraw != 0);
    SetDocumentModified(true);
    ShowStepPage(_redoPage);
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
