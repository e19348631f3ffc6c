#pragma once

#include "display/Selection.h"
#include "display/SheetCell.h"
#include "display/SheetEntry.h"
#include "platform/gdi/Region.h"

#include <cstdint>
#include <functional>
#include <vector>

class DrawPatch;
class GraphicPort;
class ObjList;
class Page;
class Pixmap;
class WindowCommand;
class WRegion;

// The display list of a score window: every drawn object of the window's
// current page, filed by its bounding rectangles into the cells of a grid laid
// over the page. An edited object is taken out of the cells it covered and
// filed into those it covers now, the touched cells are marked dirty and only
// they are repainted; the same cells answer which object lies under a point
// and which objects meet a region. While an edit step runs, the sheet records
// which objects entered and left its cells, so that undo and redo can file
// exactly those again. The sheet never owns the objects it lists.
//
// Cell (i, j), column i and row j counted from 1, is stored at index
// (i − 1) · rows + (j − 1) and covers width · (i − 1) / columns ..
// width · i / columns by height · (j − 1) / rows .. height · j / rows
// (truncating division): the cells tile the page without gaps.
class WindowSheet {
public:
    WindowSheet(GraphicPort* port, int32_t width, int32_t height, int32_t columns, int32_t rows);
    ~WindowSheet();
    // Empties the sheet for a new drawing of the page over a grid of the
    // given size: no object listed, no cell dirty, no record of the edit
    // step, the erasing clip open. The sheet itself stays, with its port, its
    // current voice, its recording switch, a drag in progress and a pause of
    // erasing: whoever was given the sheet (a drag, a recording, a pause)
    // keeps a valid one for as long as its window lives.
    void Reset(int32_t width, int32_t height, int32_t columns, int32_t rows);
    WindowSheet(const WindowSheet&) = delete;
    WindowSheet& operator=(const WindowSheet&) = delete;

    // ---- filing and drawing ----

    // Files the object into every cell one of its rectangles overlaps; with
    // draw, draws it at once (grey when it belongs to a voice other than the
    // current one), unless it is an anchor of a spanning symbol already drawn
    // in this pass. Without draw, the cells it newly enters are marked dirty.
    void Insert(Page* page, DrawPatch* object, bool draw);
    // Takes the object out of every cell; with erase, first paints it out in
    // white; with markDirty, marks the cells it was in dirty.
    void Remove(DrawPatch* object, bool erase, bool markDirty);
    bool Contains(DrawPatch* object) const;
    // Files anew each tempo mark of the page that the sheet lists where it no
    // longer stands: a tempo mark stands clear of the music under it as it is
    // drawn, so that an edit of that music (a note, a stem, an articulation,
    // a tuplet, a line) moves it without filing it again. The cells it left
    // and those it enters are marked dirty; run before the dirty cells are
    // repainted, with the page's objects in place.
    void RefileTempoMarks();
    // Copies the region (device pixels) into the clip used for erasing; an
    // empty region is a program error.
    void SetClip(const gdi::Region& region);
    // Changes the current voice and redraws the objects whose colour changes.
    void SetCurrentVoice(int16_t voice);
    // The voice an object belongs to, 0 for none; a null object is a program error.
    static int16_t GetVoiceNumber(DrawPatch* object);
    // While erasing is suspended (ErasingPause; pauses nest), Remove takes
    // objects out of their cells without painting them out: objects already
    // off their system or page cannot be drawn, and the caller redraws.
    void SuspendErasing() { ++_erasingPaused; }
    void ResumeErasing() { --_erasingPaused; }
    void SuspendRecording() { _recording = 0; }
    void ResumeRecording() { _recording = 1; }

    // ---- pointing ----

    // The first listed object other than `exclude` hit by the page point,
    // null when none; a point on a cell border hits nothing. Objects of a
    // voice other than the current one (when one is set) cannot be hit.
    DrawPatch* HitTest(int32_t h, int32_t v, DrawPatch* exclude);
    // The first listed edit handle hit by the page point, null when none. The
    // handles are drawn over the page: a press on one takes it before
    // whatever symbol lies beneath.
    DrawPatch* HitTestHandle(int32_t h, int32_t v);
    // The objects that meet the region (device pixels less the port's device
    // offset), each once, in cell order then filing order; no voice filter.
    Selection SelectInRegion(WRegion* region);

    // ---- repaint and drags ----

    // Repaints every dirty cell: each is drawn afresh into an off-screen
    // bitmap of the cell's size, starting from white, and copied onto the
    // window in one transfer. Then the page frame; the pass is closed.
    void RedrawDirty();
    // Draws directly on the window every object of the cells that meet the
    // update region (device pixels), each object once; spanning symbols once
    // per pass. Leaves the dirty bytes alone. The caller has filled the region
    // with white.
    void Paint(const gdi::Region& updateRegion);
    // Starts a drag of the listed objects (owned by the drag tool): they leave
    // their cells (with erase, painted out in white at once), the window pixels
    // under them are saved and they are drawn on the window.
    void BeginDrag(ObjList* objects, bool erase);
    // After the model moved the dragged objects: the background under their old
    // positions comes back and they are drawn at the new ones, rectangle by
    // merged rectangle, so that nothing flickers.
    void DragUpdate();
    // Puts the saved background back, files the objects where they now are
    // (drawing them) and repaints the cells they left.
    void EndDrag();
    // The dragged objects' bounds, grown by three device pixels on each side,
    // overlapping ones merged.
    void CollectDragRects(std::vector<Rect>& out);
    // One pass: each rectangle swallows every other one it meets.
    static void MergeRects(std::vector<Rect>& rects);
    // The rectangles of both lists, merged, appended to `out`, which must be empty.
    static void UnionRects(const std::vector<Rect>& a, const std::vector<Rect>& b, std::vector<Rect>& out);
    // The copies of the window pixels under the dragged objects; empty when no
    // drag is in progress. One list for the whole program.
    static const std::vector<Pixmap*>& SaveUnderList();

    // ---- window commands of the current edit step ----

    void RecordInsertion(const SheetEntry& entry);
    void RecordDeletion(const SheetEntry& entry);
    // Discards every record, those set aside too.
    void ClearCommands();
    // A step opens: what is recorded from now on belongs to it.
    void MarkStepStart();
    // The step made its first change: the previous step's records are set
    // aside (those set aside before go), for a roll-back to give them back.
    void SetAsideCommandsBeforeMark();
    // The step changed nothing: its records go, the previous step's stay.
    void DropCommandsAfterMark();
    // The step ended as it began or was rolled back: its records go, and
    // those set aside when it took effect are again the last step's. Asked
    // during a replay (the roll-back's own), it is done when the replay ends.
    void GiveBackCommandsSetAside();
    // Replays the step backwards around the pool's undo: the objects inserted
    // during the step leave their cells, the pool is rolled back, the
    // document's preference records are applied again, the objects deleted
    // during the step are filed again. The cells touched are marked dirty.
    // With fullRedraw (the window rebuilds its whole page) no cell is touched.
    void Undo(bool fullRedraw);
    // The same forwards, around the pool's redo.
    void Redo(bool fullRedraw);
    // Undo's replay around the roll-back of the open step
    // (MemoryManager::RollBackEdit) instead of the pool's undo.
    void RollBack(bool fullRedraw);

    // ---- state ----

    Page* GetPage() const { return _page; }
    void SetPage(Page* page) { _page = page; }
    // Grows by one each time Reset empties the sheet: what was saved from
    // the window or drawn over it before (pixels under a highlight, the
    // squares of pending clicks) is gone once it has changed.
    uint32_t Generation() const { return _generation; }
    GraphicPort* GetPort() const { return _gp; }
    int32_t Columns() const { return _columns; }
    int32_t Rows() const { return _rows; }
    int32_t CellCount() const { return int32_t(_cells.size()); }
    SheetCell& Cell(int32_t index) { return _cells[index]; }
    const SheetCell& Cell(int32_t index) const { return _cells[index]; }
    int16_t CurrentVoice() const { return _currentVoice; }
    bool IsRecording() const { return _recording != 0; }
    bool IsReplaying() const { return _replaying != 0; }
    const std::vector<WindowCommand*>& Commands() const { return _commands; }
    const std::vector<WindowCommand*>& AccidentCommands() const { return _accidentCommands; }
    const gdi::Region& ClipRegion() const { return _clipRgn; }
    // The objects being dragged, null when no drag is in progress.
    ObjList* DraggedObjects() const { return _objVector; }

private:
    // The indices of the cells the object's rectangles reach, in order.
    std::vector<size_t> CellsReached(Page* page, DrawPatch* object);
    // The first listed object hit by the page point that is wanted.
    DrawPatch* FirstHit(int32_t h, int32_t v, const std::function<bool(DrawPatch*)>& wanted);
    // The command list of an object: accidentals apart, handles none.
    std::vector<WindowCommand*>* CommandListOf(DrawPatch* object);
    // The pool's side of a replay: its undo, redo or roll-back.
    enum class PoolRoll { kUndo, kRedo, kRollBack };
    void Replay(PoolRoll roll, bool fullRedraw);
    void GiveBackCommandsSetAsideNow();
    // The pen of an object of that voice: grey for another voice than the current one.
    const uint32_t* PenFor(int16_t voice) const;
    void OpenClipRegion();
    // Empty cells tiling (0, 0, width, height), column by column.
    void LayCells(int32_t width, int32_t height, int32_t columns, int32_t rows);
    // Draws the cell's entries into an off-screen bitmap and copies it onto the window.
    void RedrawCell(SheetCell& cell);

    std::vector<WindowCommand*> _commands;
    std::vector<WindowCommand*> _accidentCommands;
    // Where the open step's records start in each list.
    std::size_t _stepMark = 0;
    std::size_t _accidentStepMark = 0;
    // The previous step's records while the step after it is open or is the
    // last one, in case that step comes to nothing.
    std::vector<WindowCommand*> _commandsSetAside;
    std::vector<WindowCommand*> _accidentCommandsSetAside;
    bool _giveBackAfterReplay = false;
    Page* _page = nullptr;
    int32_t _columns = 0;
    int32_t _rows = 0;
    std::vector<SheetCell> _cells;
    GraphicPort* _gp;
    ObjList* _objVector = nullptr;
    gdi::Region _clipRgn;
    int16_t _currentVoice = 0;
    uint8_t _replaying = 0;
    uint8_t _recording = 0;
    int _erasingPaused = 0;
    uint32_t _generation = 0;
};
