#pragma once

#include "model/marks/Spanner.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;
class MarkOttava;
class MeasureStaff;

#pragma pack(push, 2)

// An octave line: the sign ("8va" or "15ma", above or below the staff), a
// dashed line from the sign to the end of the passage, and a short vertical
// hook that turns toward the staff. A spanning symbol with an anchor
// (MarkOttava) in every measure staff it covers. The sign glyph is shared with
// the document. Registered as "Ottava", record of 34 bytes, virtual-table word at 0.
class Ottava : public Spanner {
    PERSISTENT_OBJECT(Ottava);

public:
    // The kinds and the glyph names of their signs; a name outside the table is kind 0.
    static constexpr uint8_t kOttavaAlta = 0;        // "_8vaSu_", hook down
    static constexpr uint8_t kOttavaBassa = 1;       // "_8vaGiu_", hook up
    static constexpr uint8_t kQuindicesimaAlta = 2;  // "_15maSu_", hook down
    static constexpr uint8_t kQuindicesimaBassa = 3; // "_15maGiu_", hook up
    static uint8_t KindOfGlyphName(const char* name);
    // Null for a kind outside the table.
    static const char* GlyphNameOfKind(uint8_t kind);

    Ottava(FontSymbol* sign, uint8_t kind, int32_t startX, int32_t startY, int32_t endX, int32_t endY);
    explicit Ottava(RestoreTag tag) : Spanner(tag) {}
    // Clears the sign (ReleaseGlyphs gives it back to the document first) and
    // releases the relation header; the anchors must be gone.
    ~Ottava() override;

    // A new line with the sign of the same name acquired in the document, the
    // same kind and points, and no anchors.
    Ottava* CloneToDocument(GraphicPort* port, Document* document) const;
    // Gives the sign back to the document's symbol table and clears it: what
    // the deletion of a line does before destroying it.
    void ReleaseGlyphs(Document* document);

    FontSymbol* GetSymbol() const { return _sign; }
    uint8_t GetKind() const { return _kind; }
    Point GetOffset() const { return Point{_startX, _startY}; }
    void SetOffset(Point point);
    Point GetEndOffset() const { return Point{_endX, _endY}; }
    void SetEndOffset(Point point);

    MarkOttava* FirstMark();
    MarkOttava* LastMark();
    MeasureStaff* StartMeasureStaff();
    MeasureStaff* EndMeasureStaff();

    Measure* StartMeasure() override;
    Measure* EndMeasure() override;
    Point StartPoint(GraphicPort* port) override;
    Point EndPoint(GraphicPort* port) override;
    // The sign at the start point; for the four kinds the dashed line at a
    // quarter of the sign's height above the baseline, drawn only level and
    // left to right beyond the sign, and the hook of one line space at the end.
    void DrawShape(GraphicPort* port, Document* document, Page* page, System* system) override;
    SpannerSegments& Pieces() override;
    void GetAnchors(std::vector<DrawPatch*>& anchors) override;

    static SpannerSegments& ClassPieces();
    // The sign's box over both points and the hook of a line space.
    bool InkExtent(GraphicPort* port, int32_t& top, int32_t& bottom) override;

    // The dash and the gap of the line, page units.
    static constexpr int32_t kDash = 60;
    static constexpr int32_t kGap = 60;

    Top2T<Ottava, 46, 3> _marks; // 4: owner: anchors (OttavaMarkOttavaRel)

protected:
    // The sign's box a line space higher and lower, over both points; none without a sign.
    bool PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) override;

private:
    friend struct RecordLayout<Ottava>;

    // The sign's box at the line space and size 100; false without a sign.
    bool SignBox(GraphicPort* port, int32_t lineSpace, Rect& box) const;

    FontSymbol* _sign;      // 8
    uint8_t _reserved12[4]; // 12: never interpreted
    uint8_t _kind;          // 16
    uint8_t _reserved17;    // 17: never written
    int32_t _startX;        // 18
    int32_t _startY;        // 22
    int32_t _endX;          // 26
    int32_t _endY;          // 30
};

#pragma pack(pop)

ROLE_MEMBER(Ottava, _marks);

template <> struct RecordLayout<Ottava> {
    static_assert(sizeof(Ottava) == 34);
    static_assert(offsetof(Ottava, _marks) == 4);
    static_assert(offsetof(Ottava, _sign) == 8);
    static_assert(offsetof(Ottava, _reserved12) == 12);
    static_assert(offsetof(Ottava, _kind) == 16);
    static_assert(offsetof(Ottava, _reserved17) == 17);
    static_assert(offsetof(Ottava, _startX) == 18);
    static_assert(offsetof(Ottava, _startY) == 22);
    static_assert(offsetof(Ottava, _endX) == 26);
    static_assert(offsetof(Ottava, _endY) == 30);
};
