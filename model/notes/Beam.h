#pragma once

#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class BeamMarker;
class GraphicPort;
class Staff;

#pragma pack(push, 2)

// A beam joining the stems (and stemmed rests) of a group: its direction, its
// kind and, through relation 900, its markers in ascending x, one per beamed
// stem or rest. Its ends are its first and last markers' points; everything
// else is computed when it draws: the main line between the ends, the
// secondary levels of sixteenths to 128ths on the heads' side (or the far side
// from a marker's flip value on), fractional beams where a level stops at a
// single stem, and the stem extensions that reach the levels. Drawn by each
// of its markers in system coordinates. Registered as "Beam", record of 10
// bytes, virtual-table word at 0.
class Beam {
    PERSISTENT_OBJECT(Beam);

public:
    // Direction codes: the beam above the heads (stems up) or below them; a
    // beam being laid out holds kBuilding.
    static constexpr uint8_t kUp = 'U';
    static constexpr uint8_t kDown = 'D';
    static constexpr uint8_t kBuilding = 1;
    static constexpr uint8_t kCrossStaff = 1;

    Beam() : _kind(0) {}
    explicit Beam(RestoreTag) {}
    // Releases the header word; the markers must be gone before.
    virtual ~Beam();

    // A new beam with the same direction, kind 0 and no markers.
    Beam* Clone();

    uint8_t GetDirection() const { return _direction; }
    void SetDirection(uint8_t direction) { SetField(this, _direction, direction); }
    bool IsCrossBeam() const { return _kind == kCrossStaff; }
    void SetKind(uint8_t kind) { SetField(this, _kind, kind); }

    // The settings of the document's beam preferences, hundredths of the line space.
    static int32_t GetBeamThickness();
    static int32_t GetBeamSpacing();
    // The pen thickness of the beam last drawn, page units.
    static int32_t GetBeamPenThickness() { return sPenThickness; }
    // The step between the levels of a beam drawn with the full pen on a
    // staff of that line space, page units.
    static int32_t FullPenLevelStep(int32_t lineSpace);

    // The markers in order.
    std::vector<BeamMarker*> Markers();
    // The first and last marker's point (x in thousandths, y in system
    // coordinates). A beam without markers stops with "bmstart" / "bmend".
    Point GetStartPoint(GraphicPort* port);
    Point GetEndPoint(GraphicPort* port);
    // The staff that sizes the beam: the first stem's first note's, or the
    // first rest's; null when no marker has one.
    Staff* GetStaff();

    // Draws the whole beam in system coordinates with the measure geometry of
    // its markers; nothing without markers or staff, or for a direction or
    // side byte that is neither of its two values.
    void Draw(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth);
    // From the start's page x to the end's, between the ends' ys.
    Rect GetBounds(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth);
    // A rectangle that covers everything Draw paints: the ends and every
    // marker's point, padded by 400 or by the depth of the deepest level,
    // whichever is more.
    Rect GetPaddedBounds(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth);
    // Whether the system point lies on the beam: within its x range and
    // between the main line and its deepest level, a pen's thickness around.
    bool Contains(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                  int32_t x, int32_t y);

    // Moves the beam end at the first (last) marker's stem or rest by dy.
    void MoveStart(GraphicPort* port, int32_t dy);
    void MoveEnd(GraphicPort* port, int32_t dy);

    Top2T<Beam, 900, 3> _markers; // 4: owner: markers (BeamBeamMarkerRel)

private:
    friend struct RecordLayout<Beam>;
    struct Geometry;

    // The level step between secondary levels, page units.
    int32_t LevelStep(int32_t lineSpace) const;
    void DrawSingleMarker(GraphicPort* port, const Geometry& g, int32_t x, int32_t y);
    void DrawLevel(GraphicPort* port, const Geometry& g, uint8_t level, int k);
    void DrawPiece(GraphicPort* port, const Geometry& g, BeamMarker* from, BeamMarker* to, int32_t offset);
    void MoveEndOf(BeamMarker* marker, GraphicPort* port, int32_t dy);

    static int32_t sPenThickness;

    uint8_t _direction; // 8: 'U', 'D'; 1 while laid out
    uint8_t _kind;      // 9: 1 for a cross-staff beam
};

#pragma pack(pop)

ROLE_MEMBER(Beam, _markers);

template <> struct RecordLayout<Beam> {
    static_assert(sizeof(Beam) == 10);
    static_assert(offsetof(Beam, _markers) == 4);
    static_assert(offsetof(Beam, _direction) == 8);
    static_assert(offsetof(Beam, _kind) == 9);
};
