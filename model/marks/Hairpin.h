#pragma once

#include "model/marks/Spanner.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class MarkHairpin;
class MeasureStaff;

#pragma pack(push, 2)

// A crescendo or diminuendo wedge: two straight lines from the apex to two
// leg ends, one the mirror of the other about the apex's height. A crescendo
// (kind 0) has its apex at the first anchor and opens toward the last; a
// diminuendo (kind 1) has its apex at the last anchor. The apex x is stored in
// thousandths of the usable width of its anchor's measure, the leg end x in
// those of the other end anchor's measure; both heights in thousandths of the
// apex staff's line space below its top line. A spanning symbol with an
// anchor (MarkHairpin) in every measure staff it covers. Registered as
// "Hairpin", record of 30 bytes, virtual-table word at 0.
class Hairpin : public Spanner {
    PERSISTENT_OBJECT(Hairpin);

public:
    static constexpr uint8_t kCrescendo = 0;
    static constexpr uint8_t kDiminuendo = 1;

    Hairpin(uint8_t kind, int32_t apexX, int32_t apexY, int32_t legEndX, int32_t legEndY);
    explicit Hairpin(RestoreTag tag) : Spanner(tag) {}
    // Releases the relation header; the anchors must be gone.
    ~Hairpin() override;

    // A new hairpin with the same kind and points and no anchors.
    Hairpin* Clone() const;
    Hairpin* CloneToDocument() const { return Clone(); }

    uint8_t GetKind() const { return _kind; }
    void SetKind(uint8_t kind);
    // The apex.
    Point GetOffset() const { return Point{_apexX, _apexY}; }
    void SetOffset(Point point);
    // The leg end.
    Point GetEndOffset() const { return Point{_legEndX, _legEndY}; }
    void SetEndOffset(Point point);

    MarkHairpin* FirstMark();
    MarkHairpin* LastMark();
    MeasureStaff* StartMeasureStaff();
    MeasureStaff* EndMeasureStaff();

    // The apex and the leg end relative to their anchors' systems, each on
    // its own anchor's staff; the mirrored leg end has the leg end's x and
    // the stored leg end y plus the opening.
    Point ApexPoint(GraphicPort* port);
    Point LegEndPoint(GraphicPort* port);
    Point MirrorLegEndPoint(GraphicPort* port);
    // The opening of the wedge, thousandths of the line space: 2 × (apex y − leg end y).
    int32_t GetOpening() const;
    // The length from the apex to the leg end in thousandths of measures:
    // every measure between the ends counts 1000, whatever its width.
    int32_t GetLength();
    // The distance from the apex to the anchor's measure, in the same measure.
    int32_t GetDistanceToMark(MarkHairpin* mark);

    Measure* StartMeasure() override;
    Measure* EndMeasure() override;
    // The point at the first anchor (the apex of a crescendo, else the leg end) and at the last.
    Point StartPoint(GraphicPort* port) override;
    Point EndPoint(GraphicPort* port) override;
    void DrawShape(GraphicPort* port, Document* document, Page* page, System* system) override;
    SpannerSegments& Pieces() override;
    void GetAnchors(std::vector<DrawPatch*>& anchors) override;

    static SpannerSegments& ClassPieces();
    // From the highest to the lowest of the apex and the two leg ends.
    bool InkExtent(GraphicPort* port, int32_t& top, int32_t& bottom) override;

    Top2T<Hairpin, 45, 3> _marks; // 4: owner: anchors (HairpinMarkHairpinRel)

protected:
    // 100 units beyond the highest and the lowest of the apex and the two leg ends.
    bool PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) override;

private:
    friend struct RecordLayout<Hairpin>;

    bool ApexAtFirst() const { return _kind == kCrescendo; }
    MeasureStaff* ApexMeasureStaff();
    MeasureStaff* LegMeasureStaff();

    uint8_t _reserved8[4]; // 8: never interpreted
    uint8_t _kind;         // 12: 0 crescendo, 1 diminuendo
    uint8_t _reserved13;   // 13: never written
    int32_t _apexX;        // 14
    int32_t _apexY;        // 18
    int32_t _legEndX;      // 22
    int32_t _legEndY;      // 26
};

#pragma pack(pop)

ROLE_MEMBER(Hairpin, _marks);

template <> struct RecordLayout<Hairpin> {
    static_assert(sizeof(Hairpin) == 30);
    static_assert(offsetof(Hairpin, _marks) == 4);
    static_assert(offsetof(Hairpin, _reserved8) == 8);
    static_assert(offsetof(Hairpin, _kind) == 12);
    static_assert(offsetof(Hairpin, _reserved13) == 13);
    static_assert(offsetof(Hairpin, _apexX) == 14);
    static_assert(offsetof(Hairpin, _apexY) == 18);
    static_assert(offsetof(Hairpin, _legEndX) == 22);
    static_assert(offsetof(Hairpin, _legEndY) == 26);
};
