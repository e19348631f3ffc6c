#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class CompositeObj;
class StaffSymbolPlace;

#pragma pack(push, 2)

// The base of the free graphic objects drawn over the music: lines, rectangles,
// ellipses and groups of them. Each is a member of the symbol list of one
// measure staff (the one in which it was first clicked) and may be a member of
// a group (relation 53). The line kinds (lines, rectangles, ellipses) store two
// points measured against their measure staff: x in thousandths of the
// measure's usable width from the end of its header, y in thousandths of the
// staff's line space below its top line; a point may lie outside the measure.
// Record: bytes 0 to 29 (thickness at 28, line type at 29); the kinds' own
// fields start at 30.
class GraphicObj : public StaffMeasureSymbol {
public:
    static constexpr uint8_t kSolid = 1;
    static constexpr uint8_t kDashed = 2;
    static constexpr uint8_t kDashDot = 3;
    static constexpr uint8_t kDefaultThickness = 1;

    ~GraphicObj() override;

    uint8_t GetThickness() const { return _thickness; }
    void SetThickness(uint8_t thickness);
    uint8_t GetLineType() const { return _lineType; }
    void SetLineType(uint8_t lineType);
    static bool IsValidLineType(uint8_t lineType) { return lineType >= kSolid && lineType <= kDashDot; }

    // The group that holds the object, null when it stands alone.
    CompositeObj* GetGroup();

    // Graphic objects take no part in the order of their measure staff: (0, 0).
    void GetOffset(Point& out) override { out = Point{0, 0}; }

    // The two stored points of the line kinds (a line's ends, the corners of a
    // rectangle's or an ellipse's box); a group has none and ignores them.
    virtual bool HasPoints() const { return false; }
    virtual Point GetFirst() const { return Point{0, 0}; }
    virtual Point GetSecond() const { return Point{0, 0}; }
    virtual void SetFirst(Point) {}
    virtual void SetSecond(Point) {}
    // A new unlinked object of the same kind and attributes in the current pool
    // (a line acquires its glyph in the document given); null for a group.
    virtual GraphicObj* CloneIn(GraphicPort* port, Document* document) const = 0;

    // Adds the stored delta to both points.
    void MoveBy(int32_t h, int32_t v);

    // The page units of a stored point in the place's context frame, and back.
    static Point PositionOf(const StaffSymbolPlace& place, Point stored);
    // False when the measure has no usable width or the staff no line space.
    static bool StoredOf(const StaffSymbolPlace& place, Point position, Point& stored);
    // A page delta in stored units of the place: x in thousandths of the
    // usable width (a keyboard step is one thousandth), y in thousandths of the
    // line space; none along x in a measure without usable width.
    static Point StoredDelta(const StaffSymbolPlace& place, int32_t dx, int32_t dy, bool keyboard);
    // The box spanned by the two points in context units, each side shorter
    // than 20 units widened by 10 on both ends.
    static Rect SpanOf(Point a, Point b);
    // The pen pattern of a line type; a damaged value draws solid.
    static char PenPatternOf(uint8_t lineType) { return IsValidLineType(lineType) ? char(lineType) : kSolid; }

    Bot2T<GraphicObj, 53, 3> _group; // 20: member: group (CompositeObjGraphicObjRel)

protected:
    GraphicObj() : _thickness(kDefaultThickness), _lineType(kSolid) {}
    explicit GraphicObj(RestoreTag tag) : StaffMeasureSymbol(tag) {}

    // The page box of the two points (empty without a usable place): the bounds
    // of the line kinds.
    Rect PageSpan(GraphicPort* port);
    // With the place just read (the symbol context set): true when the object
    // stands on the page (or no page is asked) and its staff can place anything.
    static bool StandsOn(Page* page, const StaffSymbolPlace& place);
    void AddSpanToRegion(GraphicPort* port, RectList& rects);
    // Adds the page box with the pen's margin around it: half the pen's
    // width and the pixels that the rounding of the stroke may take.
    void AddPenBoxToRegion(GraphicPort* port, const Rect& pageBox, RectList& rects) const;
    // Sets pen size and pattern, and the origin of the context frame, then
    // calls DrawAt with the context's geometry, and puts the origin back.
    void DrawOnPage(GraphicPort* port, Page* page);
    void SetPenOf(GraphicPort* port) const;

private:
    friend struct RecordLayout<GraphicObj>;

    uint8_t _thickness; // 28
    uint8_t _lineType;  // 29
};

#pragma pack(pop)

ROLE_MEMBER(GraphicObj, _group);

template <> struct RecordLayout<GraphicObj> {
    static_assert(sizeof(GraphicObj) == 30);
    static_assert(offsetof(GraphicObj, _group) == 20);
    static_assert(offsetof(GraphicObj, _thickness) == 28);
    static_assert(offsetof(GraphicObj, _lineType) == 29);
};
