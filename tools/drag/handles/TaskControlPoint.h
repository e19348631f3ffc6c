#pragma once

#include <cstdint>

class ControlPoint;
class GraphicPort;
class Irregular;
class Measure;
class PageCrd;
class Slur;
class Staff;
class Stem;
class TieValue;
class WindowSheet;
class WindowZuna;
class IrregCP;
class MeasureCP;
class SlurCP;
class StaffCP;
class StemCP;
class TieValueCP;

// The edit handles (control points) of a score window by kind: Show builds
// the handles of one kind on the window's current page (a symbol that has
// its handle already is skipped), files them in the window sheet and
// repaints; Hide removes them. Which kinds are shown is remembered for the
// whole program (ControlPointFlags): every full redraw of a score window
// discards its handles and builds the shown kinds again for its page
// (RebuildControlPoints), so they follow the window from page to page and
// come back right after Undo and Redo. Main thread only.

enum class HandleKind : uint8_t {
    Stems,
    BarLines,
    Staves,
    Ties,
    Tuplets,
    Slurs,
    Lines,
    Rectangles,
    Ellipses,
    Groups,
    Count
};

class ControlPointFlags {
public:
    static bool IsShown(HandleKind kind) { return _flags[Index(kind)] != 0; }
    static void SetShown(HandleKind kind, bool shown) { _flags[Index(kind)] = shown ? 1 : 0; }
    static bool AnyShown();

private:
    static int Index(HandleKind kind) { return static_cast<int>(kind); }
    static inline uint8_t _flags[static_cast<int>(HandleKind::Count)] = {};
};

// The window in which a Show last ran; null when none or when it closed.
WindowZuna* ControlPointWindow();

// ---- builders: the handles of the kind on the systems of the page ----
void AddStemControlPoints(WindowZuna* window, const PageCrd& page);
void AddMeasureControlPoints(WindowZuna* window, const PageCrd& page);
void AddStaffControlPoints(WindowZuna* window, const PageCrd& page);
void AddTieControlPoints(WindowZuna* window, const PageCrd& page);
void AddTupletControlPoints(WindowZuna* window, const PageCrd& page);
void AddSlurControlPoints(WindowZuna* window, const PageCrd& page);

// ---- Show and Hide of the six symbol kinds ----
void ShowStemControlPoints(WindowZuna* window, const PageCrd& page);
void ShowMeasureControlPoints(WindowZuna* window, const PageCrd& page);
void ShowStaffControlPoints(WindowZuna* window, const PageCrd& page);
void ShowTieControlPoints(WindowZuna* window, const PageCrd& page);
void ShowTupletControlPoints(WindowZuna* window, const PageCrd& page);
void ShowSlurControlPoints(WindowZuna* window, const PageCrd& page);
void ShowControlPoints(HandleKind kind, WindowZuna* window, const PageCrd& page);
void HideControlPoints(HandleKind kind, WindowZuna* window);

// Every handle of the window goes; the flags stay (ClearShownHandleKinds).
void RemoveAllControlPoints(WindowZuna* window);
// No kind is shown any more.
void ClearShownHandleKinds();
// After a full redraw: the shown kinds are built again, stems, bar lines,
// staves, tuplets, slurs, ties, lines, groups, rectangles, ellipses in that
// order; nothing when none is shown.
void RebuildControlPoints(WindowZuna* window);

// ---- lookups in the window's ring ----
StemCP* FindStemCP(WindowZuna* window, Stem* stem);
MeasureCP* FindMeasureCP(WindowZuna* window, Measure* measure);
StaffCP* FindStaffCP(WindowZuna* window, Staff* staff);
TieValueCP* FindTieValueCP(WindowZuna* window, TieValue* tie);
IrregCP* FindIrregCP(WindowZuna* window, Irregular* tuplet);
SlurCP* FindSlurCP(WindowZuna* window, Slur* slur);

// The handles of the graphic kinds (lines, rectangles, ellipses, groups) are
// built by the graphic objects' code, which installs its builder and its kind
// test here at start-up; Show, Hide and the rebuild then treat them as the others.
using GraphicHandleBuilder = void (*)(HandleKind kind, WindowZuna* window, const PageCrd& page);
using GraphicHandleTest = bool (*)(ControlPoint* handle, HandleKind kind);
void InstallGraphicHandleKinds(GraphicHandleBuilder builder, GraphicHandleTest test);

// Installs the rebuild after a full redraw and the forgetting of a closed
// window: called once at start-up.
void InstallControlPointTasks();
