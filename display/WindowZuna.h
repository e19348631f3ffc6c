#pragma once

#include "display/Window.h"
#include "platform/HookSlots.h"
#include "platform/gdi/GdiTypes.h"
#include "store/EditStepListener.h"
#include "store/SingleRingT.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class ControlPoint;
class Document;
class GraphicPort;
class InsertionCaret;
class NewMemoryPool;
class Page;
class WindowSheet;
class WinPort;

// The score window: the drawing side of a score view (or of a preview). It
// owns the drawing port, the window sheet of the page it shows, the insertion
// caret, the memory pool of its document and the control points it shows (the
// edit handles, in a ring of their own). One of them is the current window,
// the one every command, edit and drawing routine works on.
//
// Scrolling is kept in steps: a page is 50 steps long in each direction at
// every zoom, and the port's device offset is minus the position times the step.
// The window hears the edit steps of the current pool (EditStepListener) while
// it is current, and keeps a one-level undo: which page a step began and ended
// on, and whether the next undo or redo must redraw the whole page.
//
// The framework (scroll bars, client area, invalidation, the document's
// modified mark) is reached through the protected hooks, which the score view
// overrides; a window without a view has no scroll bars and a client area of
// its port's device window.
class WindowZuna : public DocumentWindow, public EditStepListener {
public:
    // The current score window, or null.
    static WindowZuna* instance;
    // Score windows alive.
    static int16_t wndCounter;
    // Fit-zoom bounds.
    static constexpr int16_t kMinZoom = 20;
    static constexpr int16_t kMaxZoom = 400;
    // The zoom values that mean "fit the page" and "fit the width".
    static constexpr int kFitPage = 500;
    static constexpr int kFitWidth = 600;
    static constexpr int kStepsPerPage = 50;
    // Pixels the scroll range reaches beyond the page's far edge.
    static constexpr int kScrollMargin = 20;
    // The window's port: page units per kWindowPixels device pixels at zoom 100.
    static constexpr int32_t kWindowPageUnits = 1500;
    static constexpr int32_t kWindowPixels = 72;
    // The sheet's grid: kSheetCells rows, and as many columns but in a
    // preview's sheet; the view's first sheet spans kViewSheetExtent page
    // units each way, a preview's the page.
    static constexpr int32_t kSheetCells = 10;
    static constexpr int32_t kPreviewSheetColumns = 5;
    static constexpr int32_t kViewSheetExtent = 15000;

    // ---- scroll and fit-zoom arithmetic, shared by the window and its view ----
    struct PageSize {
        int32_t width = 0;
        int32_t height = 0;
    };
    // The page's size in device pixels at the port's zoom.
    static PageSize DevicePageSize(const GraphicPort& port);
    // The page's size in device pixels at a zoom, the port's own zoom kept.
    PageSize PageSizeAt(int16_t zoom);
    // The zoom that fits the page (kFitPage) or its width (kFitWidth) into an
    // area of device pixels, from the page's size at zoom 100; between
    // kMinZoom and kMaxZoom.
    static int16_t FitZoom(int fit, int areaWidth, int areaHeight, PageSize pageAtActualSize);
    // One scroll step along a page length of device pixels: a kStepsPerPage-th
    // of it, at least one pixel.
    static int16_t ScrollStep(int32_t pageLength);
    // The scroll range's maximum along one axis: (step + page length - client
    // length + kScrollMargin) / step, never below 0.
    static int ScrollMaximum(int32_t pageLength, int clientLength, int16_t step);

    // The score view's window: a new empty pool becomes current, and so does the window.
    WindowZuna();
    // A preview over an existing pool.
    explicit WindowZuna(NewMemoryPool* pool);
    ~WindowZuna() override;
    WindowZuna(const WindowZuna&) = delete;
    WindowZuna& operator=(const WindowZuna&) = delete;

    virtual void Notify() {}

    // Makes this window the current one: its pool becomes the current pool,
    // it hears the pool's edit steps, and its document's preference records
    // are applied (not a preview's).
    void MakeCurrent();

    WinPort* GetPort() const { return _graphicPort.get(); }
    WindowSheet* GetSheet() const { return _sheet.get(); }
    InsertionCaret* GetCaret() const { return _cur.get(); }
    Document* GetDocument() const { return _document; }
    void SetDocument(Document* document) { _document = document; }
    Page* GetPage() const { return _page; }
    // Makes the page current in the window and in its sheet.
    void SetPage(Page* page);
    NewMemoryPool* GetPool() const { return _pool; }
    void SetPool(NewMemoryPool* pool) { _pool = pool; }
    void EditHook() {}
    // A preview (the new-document wizard's) draws without re-applying its
    // document's preference records first, so that the page size the wizard
    // sets is not reset by the document's "PagePref" record.
    void SetPreview(bool preview) { _preview = preview; }
    bool IsPreview() const { return _preview; }

    // ---- control points ----
    using ControlPointRing = SingleRingT<ControlPoint, 100, 1>;
    // Every top-level handle shown (point handles and handle sets), in the order shown.
    ControlPointRing* GetControlPoints() { return &_controlPoints; }
    // Links a handle made with TrackedCreate into the ring and files what it
    // shows on the current page in the sheet (its cells are repainted by the
    // next Update).
    void AddControlPoint(ControlPoint* handle);
    // Takes what the handle shows out of the sheet, painted out and its cells
    // marked for repainting, unlinks it from the ring and destroys it (a handle
    // set with its points).
    void RemoveControlPoint(ControlPoint* handle);
    void RemoveAllControlPoints();
    // Removes every handle that reads the object (a symbol, a measure, a
    // staff, a system or a page): deleting such an object while its handles
    // are shown would leave them on freed memory. Returns how many went.
    int RemoveControlPointsBoundTo(const void* object);
    // The first handle of the ring that reads the object, null when none does.
    ControlPoint* FindControlPointBoundTo(const void* object);
    // The handles of the window whose sheet is `sheet` that are placed from
    // the object and follow it (ControlPoint::FollowsItsSymbol) are painted
    // out, take the place it now gives them and are filed again: an edit
    // changed the object in place. Nothing where no window owns the sheet.
    static void PlaceHandlesAtTheirSymbol(WindowSheet* sheet, const void* object);
    // The window whose sheet it is; null for none.
    static WindowZuna* OwnerOf(const WindowSheet* sheet);
    // Deselects every handle; a filed handle that was selected is redrawn.
    void DeselectAllControlPoints();
    // Removes the handles bound to the object from every window of the
    // current pool (the document being edited): the symbols' destructors
    // reach the windows through this.
    static void RemoveCurrentControlPointsBoundTo(const void* object);
    // Builds the shown kinds of handles again for the window's page; run by
    // a full redraw after it discarded every handle. Installed by the
    // control-point tools; without it a full redraw files the handles kept in
    // the ring again.
    using HandleRebuildHook = void (*)(WindowZuna* window);
    static void SetHandleRebuildHook(HandleRebuildHook hook) { _rebuildHandles = hook; }
    // Takes off (hide true) and lets come back (hide false) what the
    // playback draws over the window's page, the play cursor: drawn at the
    // old zoom, it would stay behind a zoom change. Installed by the playback.
    using PlayCursorHook = void (*)(WindowZuna* window, bool hide);
    static void SetPlayCursorHook(PlayCursorHook hook) { _playCursorHook = hook; }

    // ---- drawing ----
    // Repaints what lies in the clip box of the port's device context (a paint context).
    void Paint();
    // Rebuilds the sheet and draws the whole current page.
    void Redraw();
    // Repaints the sheet's dirty cells after an edit.
    void Update();
    // Inverts the marked area back to plain paper and keeps it marked: for a
    // command that draws inside it at once, which then deletes the area
    // before its update (an update inverts an area it finds, and would invert
    // the new drawing with it).
    void LiftMarkedArea();

    // ---- scrolling and zoom ----
    void ComputeScrollSteps();
    void ScrollHorizontalLines(int direction);
    void ScrollVerticalLines(int direction);
    void ScrollHorizontalPage(int direction);
    void ScrollVerticalPage(int direction);
    void ScrollHorizontalTo(int position);
    void ScrollVerticalTo(int position);
    void ResetScroll();
    // The client area's size in device pixels.
    int ClientWidth() const;
    int ClientHeight() const;
    // Has the whole client area painted anew (at the next paint).
    void InvalidateWindow() { InvalidateClient(); }
    // A percentage, or kFitPage / kFitWidth (the zoom FittedZoom gives). Does not redraw.
    void SetZoom(int percent);
    // The zoom of a fit choice (kChoiceFitPage or kChoiceFitWidth): here the
    // fit of the client area; a window with scroll bars fits its own way, and
    // every fit of the window, whatever asks for it, takes that one rule.
    virtual int16_t FittedZoom(int16_t choice);
    int16_t HorizontalPosition() const { return _hPos; }
    int16_t VerticalPosition() const { return _vPos; }
    int16_t HorizontalStep() const { return _hStep; }
    int16_t VerticalStep() const { return _vStep; }
    void SetScrollState(int16_t hPos, int16_t vPos) { _hPos = hPos, _vPos = vPos; }
    void SetScrollSteps(int16_t hStep, int16_t vStep) { _hStep = hStep, _vStep = vStep; }
    // The entry of the tool bar's zoom list the window shows: 0 "Normale" .. 7
    // "400" (kChoiceFirstFixed .. 7 are "50" .. "400"), kChoiceCustom another
    // percentage, kChoiceFitPage and kChoiceFitWidth the fits.
    static constexpr int16_t kChoiceFirstFixed = 2;
    static constexpr int16_t kChoiceCustom = 8;
    static constexpr int16_t kChoiceFitPage = 9;
    static constexpr int16_t kChoiceFitWidth = 10;
    int16_t GetZoomChoice() const { return _zoomChoice; }
    void SetZoomChoice(int16_t choice) { _zoomChoice = choice; }

    // ---- edit steps ----
    void NoteStepStart();
    void NoteStepEnd();
    void SetUndoAvailable() { _undo = 1, _redo = 0; }
    void ClearUndo() { _undo = 0, _redo = 0; }
    void SetCutPending(bool flag) { _cut = flag; }
    bool CanUndo() const { return _undo != 0; }
    bool CanRedo() const { return _redo != 0; }
    void SetNeedsFullRedraw(bool flag) { _fullRedraw = flag; }
    bool NeedsFullRedraw() const { return _fullRedraw != 0; }
    // The step being run moved more of the page than it re-files (a measure
    // that took room from the others of its system): whoever closes the step
    // draws the page afresh. The request lasts until the next step opens.
    void RequestRedrawAfterStep() { _redrawAfterStep = true; }
    // Whether a redraw was requested; the request is then dropped.
    bool TakeRedrawAfterStep() { return std::exchange(_redrawAfterStep, false); }
    Page* UndoPage() const { return _undoPage; }
    Page* RedoPage() const { return _redoPage; }
    void Undo();
    void Redo();
    // Takes the open edit step back whole, as if it had never been opened:
    // the score and, with `show`, the window are as before it, and the step
    // before it stays the one that Undo and Redo act on (an Escape in a drag,
    // a paste refused after it began to write). Without `show` nothing is
    // drawn (the window closes). A step that changed nothing is discarded.
    void RollBackStep(bool show = true);
    // Makes a change that the user does not see (what a cut took out of the
    // score let go for good) part of the window's last step, so that Undo
    // and Redo stay as they were: with that step done the change joins it
    // and its Undo takes the change back with it; with it undone the step is
    // redone, the change joins it and the step is undone again, so that its
    // Redo brings the change; with neither the change is made unrecorded;
    // inside an open step it is part of that step. The window's pool must be
    // current; the window hears nothing of it and draws nothing.
    void ChangeWithinLastStep(const std::function<void()>& change);
    // The document has just been saved or loaded: no longer modified.
    void ClearModified() { SetDocumentModified(false); }

    // EditStepListener
    void StepOpening() override;
    void StepOpened() override;
    void StepDiscarded() override;
    void StepRolledBack() override;
    void StepClosed() override;
    void RecordingSuspended() override;
    void RecordingResumed() override;

    struct ScrollBar {
        int minimum = 0;
        int maximum = 0;
        int position = 0;
    };

protected:
    // The framework's side of the window; the score view overrides these.
    virtual gdi::IntRect ClientRect() const;
    virtual ScrollBar GetScrollBar(bool vertical) const;
    virtual void SetScrollBar(bool vertical, const ScrollBar& bar);
    // A change of the port's zoom: before it, what is kept in device pixels
    // of the old zoom goes (the marked area, the play cursor, the sets of the
    // drawing pass); once the new zoom and scroll offset are in force, the
    // play cursor may be drawn again.
    void LeaveZoom();
    void ZoomInForce();
    // Moves the shown pixels by (dx, dy) and has the uncovered strip painted.
    virtual void ScrollClient(int dx, int dy) {}
    virtual void InvalidateClient() {}
    virtual void SetDocumentModified(bool modified) {}
    // The page list of the tool bar follows the document's pages: asked when
    // every edit step closes and after every undo and redo.
    virtual void PagesChanged() {}

private:
    // Clears the page drawing context when it names this window's sheet or port.
    void ForgetDrawContext();
    void Construct(NewMemoryPool* pool, int32_t width, int32_t height, int32_t columns);
    void ApplyPreferences();
    // After an undo or a redo: redraw only the dirty cells when the step's page
    // is shown and no full redraw is asked for, else show that page in full.
    void ShowStepPage(Page* stepPage);
    // After an undo or a redo that brought back another page format (the page
    // preferences applied again with the pool): a fitted zoom fits the page in
    // force again and the scroll ranges span it, and the page is drawn whole.
    void FollowPageFormat(int32_t widthBefore, int32_t heightBefore);
    void Scroll(bool vertical, int16_t position);

    // Unlinks and destroys every handle without touching the sheet (a full
    // redraw has made a new one).
    void DiscardControlPoints();
    // Whether undo and redo must redraw the whole page: asked for, or handles
    // shown (a handle may name what the step rolls back).
    bool UndoNeedsFullRedraw() const;

    static inline HandleRebuildHook _rebuildHandles = nullptr;
    static inline PlayCursorHook _playCursorHook = nullptr;
    static inline const bool _playCursorSlot =
        HookSlots::Register("WindowZuna play cursor", [] { return _playCursorHook != nullptr; });
    static inline const bool _hookSlot =
        HookSlots::Register("WindowZuna handle rebuild", [] { return _rebuildHandles != nullptr; });

    std::unique_ptr<InsertionCaret> _cur;
    std::unique_ptr<WindowSheet> _sheet;
    ControlPointRing _controlPoints;
    int16_t _hPos = 0;
    int16_t _vPos = 0;
    int16_t _vStep = 1;
    int16_t _hStep = 1;
    NewMemoryPool* _pool = nullptr;
    uint8_t _undo = 0;
    uint8_t _redo = 0;
    Page* _undoPage = nullptr;
    Page* _redoPage = nullptr;
    Page* _page = nullptr;
    Document* _document = nullptr;
    std::unique_ptr<WinPort> _graphicPort;
    uint8_t _fullRedraw = 0;
    uint8_t _fullRedrawBeforeStep = 0; // the request the step being opened found
    bool _redrawAfterStep = false;
    uint8_t _cut = 0;
    // What Undo and Redo acted on before the open or last step took effect,
    // for a step that comes to nothing to give back.
    struct StepBefore {
        uint8_t undo = 0;
        uint8_t redo = 0;
        uint8_t cut = 0;
        uint8_t fullRedraw = 0;
        Page* undoPage = nullptr;
        Page* redoPage = nullptr;
    };
    StepBefore _stepBefore;
    int16_t _zoomChoice = 0;
    bool _preview = false;
};
