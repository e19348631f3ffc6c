#pragma once

#include "model/marks/Spanner.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class MeasureStaff;
class MarkPedale;

#pragma pack(push, 2)

// A pedal line: how long the sustain pedal is held, three strokes between two
// points and no glyph: up two line spaces at the start, across from the foot of
// the first stroke to the top of the last, down two line spaces at the end.
// A spanning symbol with an anchor (MarkPedale) in every measure staff it
// covers; its points are stored as the frame of Spanner says. Registered as
// "Pedale", record of 28 bytes, virtual-table word at 0.
class Pedale : public Spanner {
    PERSISTENT_OBJECT(Pedale);

public:
    Pedale(int32_t startX, int32_t startY, int32_t endX, int32_t endY);
    explicit Pedale(RestoreTag tag) : Spanner(tag) {}
    // Releases the relation header; the anchors must be gone.
    ~Pedale() override;

    // A new line with the same points and no anchors.
    Pedale* Clone() const;
    Pedale* CloneToDocument() const { return Clone(); }

    MarkPedale* FirstMark();
    MarkPedale* LastMark();
    MeasureStaff* StartMeasureStaff();
    MeasureStaff* EndMeasureStaff();

    Point GetOffset() const { return Point{_startX, _startY}; }
    void SetOffset(Point point);
    Point GetEndOffset() const { return Point{_endX, _endY}; }
    void SetEndOffset(Point point);

    Measure* StartMeasure() override;
    Measure* EndMeasure() override;
    Point StartPoint(GraphicPort* port) override;
    Point EndPoint(GraphicPort* port) override;
    void DrawShape(GraphicPort* port, Document* document, Page* page, System* system) override;
    SpannerSegments& Pieces() override;
    void GetAnchors(std::vector<DrawPatch*>& anchors) override;

    // The class's piece list.
    static SpannerSegments& ClassPieces();
    // From the top of the higher stroke to the lower point.
    bool InkExtent(GraphicPort* port, int32_t& top, int32_t& bottom) override;

    Top2T<Pedale, 52, 3> _marks; // 4: owner: anchors (PedaleMarkPedaleRel)

protected:
    // Two line spaces above the start point to one below it, or as far as
    // the end point's strokes reach.
    bool PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) override;

private:
    uint8_t _reserved8[4]; // 8: never interpreted
    int32_t _startX;       // 12
    int32_t _startY;       // 16
    int32_t _endX;         // 20
    int32_t _endY;         // 24
};

#pragma pack(pop)

ROLE_MEMBER(Pedale, _marks);

template <> struct RecordLayout<Pedale> {
    static_assert(sizeof(Pedale) == 28);
    static_assert(offsetof(Pedale, _marks) == 4);
    static_assert(offsetof(Pedale, _reserved8) == 8);
    static_assert(offsetof(Pedale, _startX) == 12);
    static_assert(offsetof(Pedale, _startY) == 16);
    static_assert(offsetof(Pedale, _endX) == 20);
    static_assert(offsetof(Pedale, _endY) == 24);
};
