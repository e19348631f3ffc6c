#pragma once

#include "model/structure/coordinates/MeasureStaffCrd.h"

#include <cstdint>
#include <functional>

class Document;
class GraphicPort;
class Page;

// The insertion caret of a score window: a blinking vertical line through one
// staff of one measure that marks where pasted music and notes entered in
// step time go. It remembers its place as a measure-staff coordinate and a
// position in thousandths of the measure's usable width (0 at the end of the
// measure's header of clef, key and time signature, 1000 at its right end).
// It draws by inverting pixels, so drawing it twice leaves the window as it
// was; `drawn` records whether the line is on the screen.
//
// States: disabled (never drawn), enabled and hidden, enabled and shown. The
// idle pass calls Blink once per pass with the current score window's port;
// the caret toggles once the blink interval has passed since its last toggle,
// whatever the pace of the idle passes, while it is enabled and placed. A
// click shows it at once (Show). Commands that change the page call Hide
// first; Enable lets it show again at its next toggle. Owned by its score
// window; main thread only.
class InsertionCaret {
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<int64_t()>;
    // Half of a usual desktop's cursor flash cycle.
    static constexpr int32_t kDefaultBlinkInterval = 500;
    // How far the line reaches above the staff's top line and below its bottom line.
    static constexpr int32_t kOverhang = 200;

    // Not drawn, enabled, counter 0, position 0, and no measure staff.
    InsertionCaret();

    // Milliseconds between two toggles of every caret; 0 or less keeps the
    // caret shown without blinking, as desktops that switch blinking off ask.
    static void SetBlinkInterval(int32_t milliseconds);
    static int32_t BlinkInterval();
    // The clock that times the blinking; an empty one restores the steady clock.
    static void SetClock(Clock clock);

    // One idle tick: nothing while the caret is disabled or names no measure
    // staff; otherwise, once the blink interval has passed since the last
    // toggle, inverts the line onto or off the screen. With the page that the
    // window shows, the line goes onto the screen only when the caret stands
    // on that page: elsewhere it would cross whatever the shown page holds there.
    void Blink(GraphicPort* port, const Page* shown = nullptr);
    // Draws a placed and enabled caret that is not on the screen now, and
    // starts its blink interval anew.
    void Show(GraphicPort* port);
    // Places the caret at the page point (h, v) of the page: the measure staff
    // under the point, and the point's place across the measure's usable width,
    // kept within 0 .. 1000. A shown line is erased first; the caret shows at
    // its new place at its next toggle. A page without systems leaves the
    // caret without a measure staff.
    void MoveTo(GraphicPort* port, Document* document, Page* page, int32_t h, int32_t v);
    // Erases a shown line and disables the caret in every case.
    void Hide(GraphicPort* port);
    // Erases a shown line before the page under it is drawn again, and leaves
    // the caret enabled: it shows again at its next toggle. Pixels drawn over
    // an inverted line would otherwise make its next inversion a stray line.
    // True when a line was erased.
    bool Lift(GraphicPort* port);
    // Lets the caret blink again.
    void Enable() { _enabled = 1; }

    int32_t GetPosition() const { return _position; }
    // Where pasted and step-time music goes: the measure staff the caret was
    // placed on, with the system and page that hold its measure now. One that
    // an edit or an Undo has taken out of the document leaves the caret
    // unplaced (no measure staff), so that nothing goes to a place that is gone.
    const MeasureStaffCrd* GetCoordinate();
    bool IsDrawn() const { return _drawn != 0; }
    bool IsEnabled() const { return _enabled != 0; }

private:
    // Inverts the caret line at its place, in the frame of the system's content.
    void InvertLine(GraphicPort* port);
    // Flips the line onto or off the screen and notes when; a line goes onto
    // the screen only at a place that still is, on the shown page when given.
    void Toggle(GraphicPort* port, const Page* shown = nullptr);
    // True when the measure staff of the coordinate is still in its document;
    // the coordinate then names the page and system that hold its measure now.
    // Otherwise the coordinate is emptied. Only pointers are compared: one
    // that is gone is never read.
    bool KeepPlace();

    uint8_t _drawn;
    uint8_t _enabled;
    int64_t _lastToggle; // clock time of the last toggle
    int32_t _position;
    MeasureStaffCrd _coordinate;
};
