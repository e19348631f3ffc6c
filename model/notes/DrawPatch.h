#pragma once

#include "port/GraphicPort.h"
#include "port/Rect.h"
#include "store/Globals.h"
#include "store/PersistentCreator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Page;
class WindowSheet;
class WRegion;

// The rectangles, in page units, that an object reports as covering what it draws.
using RectList = std::vector<Rect>;

#pragma pack(push, 2)

// The drawable-object interface of the score: the window sheet knows every
// drawn object only through these four operations. An implementation sets its
// family's drawing context itself in each of them (they come in any order and
// from any pass), reports in AddBoundsToRegion everything that Draw paints,
// and draws with the port's current pen unless it is a hidden object, which
// sets its own pen through DrawHidden. Positions are page units. Its part of a
// record is one virtual-table word.
//
// The four operations stop the program until the class overrides them: every
// record of the score derives from this interface before its drawing exists.
class DrawPatch {
public:
    // Appends to `rects` the rectangles (left < right) that together cover what Draw paints.
    virtual void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet);
    // Draws the object on `page`. The sheet always passes printing false; with
    // true, hidden objects obey the do-not-print switches instead of the grey ones.
    virtual void Draw(GraphicPort* port, Page* page, bool printing);
    // True when the page point (h, v) hits the object.
    virtual bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v);
    // True when the object's area meets the region.
    virtual bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region);

    virtual ~DrawPatch();

    // The objects that the "Montrer-Cacher" commands can hide, each with its
    // pair of switches "Griser l'objet sélectionné" and "Ne pas imprimer
    // l'objet sélectionné" (grace notes count as notes).
    enum class HiddenKind { Notes, Stems, Rests, Tuplets };

    // The pen a hidden object of that kind draws with: grey on screen when the
    // grey switch is on, black in print unless the do-not-print switch is on;
    // null when it is not drawn at all.
    static const PortColor* HiddenPen(HiddenKind kind, bool printing);

    // Draws a hidden object by the rule of HiddenPen: sets the pen, calls
    // `drawing`, sets the pen back to black. Returns whether it drew.
    template <class Drawing>
    static bool DrawHidden(GraphicPort* port, HiddenKind kind, bool printing, Drawing&& drawing) {
        const PortColor* pen = HiddenPen(kind, printing);
        if (!pen) return false;
        port->SetPenColor(pen);
        drawing();
        port->SetPenColor(&BlackColor);
        return true;
    }

    // The page x of a position stored in thousandths of a measure's usable
    // width (its width less the header of clef, key and time signature),
    // counted from the end of the header:
    // left + header + trunc((width − header) × 0.001 × stored).
    static int32_t MeasurePageX(int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                                int32_t storedX);

    // Whether the rectangle (page units) meets the region: the region test of
    // the symbols picked by their rectangle. An empty rectangle meets nothing.
    static bool RectMeetsRegion(GraphicPort* port, const Rect& rect, WRegion* region);

protected:
    DrawPatch() {}
    explicit DrawPatch(RestoreTag) {}
};

#pragma pack(pop)

static_assert(sizeof(DrawPatch) == 4);
