#pragma once

#include "model/marks/Spanner.h"
#include "port/Point.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class MarkSlur;
class MeasureStaff;

#pragma pack(push, 2)

// A slur: one cubic Bézier curve through four points that the user places
// freely, each in the frame of its own measure staff (x in thousandths of the
// usable width of its measure, y in thousandths of its staff's line space
// below the top line), so that the curve may run over any number of measures
// and continue over system and page breaks. A spanning symbol with an anchor
// (MarkSlur) in every measure staff it covers. Every layout first puts the
// points in score order (by measure, then by x) and takes their vertical
// extent; the pieces run exactly from point 0 to point 3. A slur cut by a
// system break shows a whole half in each system (SystemBreakCurve), arched
// as the user's inner points arch the whole. On screen the slur
// is the curve; printed, the crescent between the curve and a second one
// whose inner points lie the thickness lower. Registered as "Slur", record of
// 72 bytes, virtual-table word at 0.
class Slur : public Spanner {
    PERSISTENT_OBJECT(Slur);

public:
    static constexpr int kPoints = 4;

    Slur(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
         MeasureStaff* anchor0, MeasureStaff* anchor1, MeasureStaff* anchor2, MeasureStaff* anchor3,
         int32_t thickness);
    explicit Slur(RestoreTag tag) : Spanner(tag) {}
    // Removes the handle set the current window shows for it, clears the
    // point anchors and releases the relation header; the caller deletes the
    // anchors (MarkSlur) before.
    ~Slur() override;

    // A new slur with the same points and thickness, no point anchors and no marks.
    Slur* Clone() const;
    Slur* CloneToDocument() const { return Clone(); }

    MarkSlur* FirstMark();
    MarkSlur* LastMark();
    MeasureStaff* StartMeasureStaff();
    // The measures of the first and last mark.
    Measure* FirstMarkMeasure();
    Measure* LastMarkMeasure();

    // Point k (0 to 3): stored x and y, and the measure staff whose measure and staff give it its frame.
    Point GetOffset(int k) const;
    void SetOffset(int k, int32_t x, int32_t y);
    MeasureStaff* GetAnchor(int k) const { return _anchors[k]; }
    void SetAnchor(int k, MeasureStaff* anchor) { SetField(this, _anchors[k], anchor); }
    Point GetOffset0() const { return GetOffset(0); }
    Point GetOffset1() const { return GetOffset(1); }
    Point GetOffset2() const { return GetOffset(2); }
    Point GetOffset3() const { return GetOffset(3); }
    void SetOffset0(int32_t x, int32_t y) { SetOffset(0, x, y); }
    void SetOffset1(int32_t x, int32_t y) { SetOffset(1, x, y); }
    void SetOffset2(int32_t x, int32_t y) { SetOffset(2, x, y); }
    void SetOffset3(int32_t x, int32_t y) { SetOffset(3, x, y); }
    MeasureStaff* GetAnchor0() const { return GetAnchor(0); }
    MeasureStaff* GetAnchor1() const { return GetAnchor(1); }
    MeasureStaff* GetAnchor2() const { return GetAnchor(2); }
    MeasureStaff* GetAnchor3() const { return GetAnchor(3); }
    void SetAnchor0(MeasureStaff* anchor) { SetAnchor(0, anchor); }
    void SetAnchor1(MeasureStaff* anchor) { SetAnchor(1, anchor); }
    void SetAnchor2(MeasureStaff* anchor) { SetAnchor(2, anchor); }
    void SetAnchor3(MeasureStaff* anchor) { SetAnchor(3, anchor); }
    int32_t GetThickness() const { return _thickness; }
    // The stored extent, system-relative page units.
    // The smallest and largest y of the points (system-relative page units),
    // from the points as they are; the stored extent when no point has a staff.
    int32_t GetTop() const;
    int32_t GetBottom() const;

    // Whether a point is anchored in the measure staff: the deletion of
    // measures asks it, and re-anchors or deletes such a slur first.
    bool IsAnchoredIn(MeasureStaff* measureStaff) const;
    // Whether every point has its anchor in a measure of a system: a slur
    // that has not is neither laid out nor drawn.
    bool IsPlaceable();

    // The four points of the curve as drawn: x running across the systems
    // (the frame in which the symbols of its measures are placed), y from the
    // top of the system. False when a point cannot be placed.
    bool CurvePoints(GraphicPort* port, Point (&points)[kPoints]);
    // Puts the points in score order: by the running left x of their
    // anchors' measures, then within one measure by x; written without an
    // undo copy.
    void SortControlPoints();
    // Stores the extent of the points, with an undo copy, when it changed and
    // an edit step is open; outside a step (drawing) the stored bytes stay.
    void ComputeVerticalExtent(GraphicPort* port);
    // Sorts the points and takes the extent: what every layout does first.
    // False when the slur cannot be placed.
    bool Prepare(GraphicPort* port);

    // The measures of point 0's and point 3's anchors: where the walk over
    // the page starts and ends.
    Measure* StartMeasure() override;
    Measure* EndMeasure() override;
    Point StartPoint(GraphicPort* port) override;
    Point EndPoint(GraphicPort* port) override;
    // The curve as on screen.
    void DrawShape(GraphicPort* port, Document* document, Page* page, System* system) override;
    // The curve, or the filled crescent when printing.
    void DrawFigure(GraphicPort* port, Document* document, Page* page, System* system,
                    bool printing) override;
    // From point 0's x exactly when the run starts in its measure (else after
    // its system's clef and key), to point 3's x when it ends in its measure;
    // vertically the stored extent with the thickness and the pen.
    Rect MakePiece(GraphicPort* port, const MeasureCrd& start, const MeasureCrd& end) override;
    SpannerSegments& Pieces() override;
    void GetAnchors(std::vector<DrawPatch*>& anchors) override;
    static SpannerSegments& ClassPieces();

    // Prepare, then the frame's layout, drawing and bounds.
    void LayoutOnPage(GraphicPort* port, Page* page);
    void Draw(GraphicPort* port, Page* page, bool printing);
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet);

    Top2T<Slur, 47, 3> _marks; // 4: owner: anchors (SlurMarkSlurRel)

protected:
    bool PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) override;
    // Sorts the points and takes the extent.
    void PrepareLayout(GraphicPort* port) override;

private:
    friend struct RecordLayout<Slur>;

    // The smallest and largest y of the points that have a staff; false when none has.
    bool MeasureVerticalExtent(int32_t& top, int32_t& bottom) const;

    // The running place of point k; false when it cannot be placed.
    bool PointPlace(GraphicPort* port, int k, Place& out);
    // Where a part of the slur coming from the system before begins in the
    // system whose first measure is given: after its clef and key.
    int32_t ReachingStart(GraphicPort* port, Measure* firstOfSystem);
    // The points as drawn in the system: unchanged when it holds both ends,
    // else those of the whole half of the slur the system shows.
    void FitToSystem(GraphicPort* port, System* system, Place (&p)[kPoints]);

    uint8_t _reserved8[4];           // 8: never interpreted
    MeasureStaff* _anchors[kPoints]; // 12: frames of points 0..3
    int32_t _top;                    // 28
    int32_t _bottom;                 // 32
    int32_t _thickness;              // 36: page units
    int32_t _points[2 * kPoints];    // 40: x and y of points 0..3
};

#pragma pack(pop)

ROLE_MEMBER(Slur, _marks);

template <> struct RecordLayout<Slur> {
    static_assert(sizeof(Slur) == 72);
    static_assert(offsetof(Slur, _marks) == 4);
    static_assert(offsetof(Slur, _reserved8) == 8);
    static_assert(offsetof(Slur, _anchors) == 12);
    static_assert(offsetof(Slur, _top) == 28);
    static_assert(offsetof(Slur, _bottom) == 32);
    static_assert(offsetof(Slur, _thickness) == 36);
    static_assert(offsetof(Slur, _points) == 40);
};
