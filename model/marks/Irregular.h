#pragma once

#include "model/notes/DrawPatch.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>
#include <string>

class MarkIrreg;
class Page;
class Staff;
class Voice;
class VoiceSymbol;
class WindowSheet;

// Transient values of the drawing, laid out naturally (outside the packed
// record below).

// The figure of a tuplet, system-relative y and running x: the bracket's
// ends with their hook ends, the number's base point and size.
struct IrregularFigure {
    Point p1, p2;
    int32_t y1, y2;
    int32_t numberX, numberY;
    int32_t numberWidth, numberHeight;
    int32_t lineSpace;
    int32_t thickness;
    std::string number;
};

// The tuplet context: the first mark's voice, measure, system, page and staff.
struct IrregularContext {
    Voice* voice = nullptr;
    class Measure* measure = nullptr;
    class System* system = nullptr;
    Page* page = nullptr;
    Staff* staff = nullptr;
    int32_t measureLeft = 0;
    int32_t measureWidth = 0;
    int32_t staffTop = 0;
    int32_t lineSpace = 0;
    int32_t headerWidth = 0;
    static IrregularContext& Current();
};

#pragma pack(push, 2)

// A tuplet: a run of voice symbols, each carrying a tuplet mark (MarkIrreg),
// that lasts n in the time of m: every grouped duration is scaled by m / n.
// Drawn over the run from its first to its last symbol, in the frame of the
// first symbol's system, as the document's tuplet style says: a bracket with
// or without a gap for the number, a filled arc with or without a gap, or the
// number alone; the number is n, or n:m. Both numbers are at least 1 in every
// tuplet the program makes or loads. Registered as "Irregular", record of 42
// bytes, virtual-table word at 0.
class Irregular {
    PERSISTENT_OBJECT(Irregular);

public:
    // Styles of the tuplet settings.
    static constexpr uint8_t kBracketWithGap = 0;
    static constexpr uint8_t kBracket = 1;
    static constexpr uint8_t kArcWithGap = 2;
    static constexpr uint8_t kArc = 3;
    static constexpr uint8_t kNumberOnly = 4;
    // The end option at which the bracket reaches toward the next symbol.
    static constexpr uint8_t kEndTowardNext = 1;

    using Figure = IrregularFigure;

    using Context = IrregularContext;

    Irregular(int32_t startX, int32_t startY, int32_t endX, int32_t endY, int32_t leftHook, int32_t rightHook,
              int32_t thickness, int16_t n, int16_t m);
    explicit Irregular(RestoreTag) {}
    // Removes the handle set the current window shows for it, then releases the relation header.
    virtual ~Irregular();

    // Whether n in the time of m can scale a duration: both at least 1.
    static bool IsValidRatio(int32_t n, int32_t m) { return n >= 1 && m >= 1; }
    bool HasValidRatio() const { return IsValidRatio(_n, _m); }
    // A new tuplet as the insertion tools make it (offsets 0, hooks 1000,
    // thickness 10); null for a ratio that is not valid.
    static Irregular* Create(int16_t n, int16_t m);

    // A new tuplet with the same stored values, the hidden flag included; no marks.
    Irregular* Clone() const;
    Irregular* CloneToDocument() const { return Clone(); }

    Point GetStartOffset() const { return Point{_startOffsetX, _startOffsetY}; }
    void SetStartOffset(int32_t x, int32_t y);
    Point GetEndOffset() const { return Point{_endOffsetX, _endOffsetY}; }
    void SetEndOffset(int32_t x, int32_t y);
    int32_t GetStartHook() const { return _leftHook; }
    void SetStartHook(int32_t length) { SetField(this, _leftHook, length); }
    int32_t GetEndHook() const { return _rightHook; }
    void SetEndHook(int32_t length) { SetField(this, _rightHook, length); }
    int32_t GetThickness() const { return _thickness; }
    int16_t GetNumerator() const { return _n; }
    int16_t GetDenominator() const { return _m; }
    bool IsHidden() const { return _hidden != 0; }
    void SetHidden(int32_t hidden) { SetField(this, _hidden, static_cast<uint8_t>((hidden & 0xff) != 0)); }

    // The tuplet style in force, an unknown one read as the number alone.
    static uint8_t Style();
    // Whether the style draws a bracket (and the bracket's handles exist).
    static bool ShowsBracket();
    bool HasNoMarks();
    MarkIrreg* FirstMark();
    MarkIrreg* LastMark();
    // Whether the marked symbols do not all belong to one voice.
    bool SpansVoices();
    // Among the marked symbols' staves, the highest on the page; null without any.
    Staff* GetTopStaff();
    // The staff of the voice's measure staff in the first mark's measure.
    Staff* GetStaff(Voice* voice);

    // The ends of the bracket before the stored offsets: running x, y below
    // the context staff's top; false when a mark, its symbol or a needed link
    // is missing. With the end option, the last symbol's horizontal share
    // comes from the spacing (SetSpaceReader).
    bool FirstPoint(GraphicPort* port, Point& out);
    bool LastPoint(GraphicPort* port, Point& out);

    // The horizontal share of a voice symbol in thousandths of the usable
    // width, as the spacing of the editing code gives it; installed there.
    using SpaceReader = int32_t (*)(GraphicPort* port, VoiceSymbol* symbol);
    static void SetSpaceReader(SpaceReader reader);

    // The figure with the context set; false when nothing can be drawn.
    bool LayOut(GraphicPort* port, Figure& figure);
    void DrawShape(GraphicPort* port);
    // System-relative bounds; empty when nothing is drawn.
    Rect ComputeBounds(GraphicPort* port);
    void GetPageBounds(Rect& out, GraphicPort* port);
    void DrawOnPage(GraphicPort* port, bool printing);
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet);
    void Draw(GraphicPort* port, Page* page, bool printing);

    Top2T<Irregular, 38, 3> _marks; // 4: owner: marks (MarkIrregIrregRel)
    // Public for the tests of durations, which set a ratio directly.
    int32_t _startOffsetX; // 8: page units
    int32_t _startOffsetY; // 12: thousandths of the line space
    int32_t _endOffsetX;   // 16
    int32_t _endOffsetY;   // 20
    int32_t _leftHook;     // 24: thousandths of the line space, downward
    int32_t _rightHook;    // 28
    int32_t _thickness;    // 32: percent of the line space
    int16_t _n;            // 36: grouped notes
    int16_t _m;            // 38: written notes
    uint8_t _hidden;       // 40
    uint8_t _reserved41;   // 41
};

#pragma pack(pop)

ROLE_MEMBER(Irregular, _marks);

// Sets the tuplet context from the first mark; stops the program with "mrk"
// when there is none, and is false when a link of the path is missing or
// the staff or measure leaves nothing to draw in.
bool SetIrregularContext(Irregular* tuplet, GraphicPort* port);

template <> struct RecordLayout<Irregular> {
    static_assert(sizeof(Irregular) == 42);
    static_assert(offsetof(Irregular, _marks) == 4);
    static_assert(offsetof(Irregular, _startOffsetX) == 8);
    static_assert(offsetof(Irregular, _startOffsetY) == 12);
    static_assert(offsetof(Irregular, _endOffsetX) == 16);
    static_assert(offsetof(Irregular, _endOffsetY) == 20);
    static_assert(offsetof(Irregular, _leftHook) == 24);
    static_assert(offsetof(Irregular, _rightHook) == 28);
    static_assert(offsetof(Irregular, _thickness) == 32);
    static_assert(offsetof(Irregular, _n) == 36);
    static_assert(offsetof(Irregular, _m) == 38);
    static_assert(offsetof(Irregular, _hidden) == 40);
    static_assert(offsetof(Irregular, _reserved41) == 41);
};
