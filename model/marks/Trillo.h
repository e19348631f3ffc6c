#pragma once

#include "model/marks/Spanner.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;
class MarkTrillo;
class MeasureStaff;

#pragma pack(push, 2)

// A trill line: the trill sign followed by a wavy line, a row of copies of one
// wave glyph each overlapping the one before by a quarter of its width, to the
// end of the trill. The line stays at the start's height; the end's stored y
// is kept for the drags. A spanning symbol with an anchor (MarkTrillo) in every
// measure staff it covers; both glyphs are shared with the document.
// Registered as "Trillo", record of 36 bytes, virtual-table word at 0.
class Trillo : public Spanner {
    PERSISTENT_OBJECT(Trillo);

public:
    // The glyph names of the sign and of one wave.
    static constexpr const char* kSignName = "_Trillo_";
    static constexpr const char* kWaveName = "_TrilloBracket_";

    Trillo(FontSymbol* sign, FontSymbol* wave, int32_t startX, int32_t startY, int32_t endX, int32_t endY);
    explicit Trillo(RestoreTag tag) : Spanner(tag) {}
    // Clears both glyphs (ReleaseGlyphs gives them back to the document
    // first) and releases the relation header; the anchors must be gone.
    ~Trillo() override;

    // A new line with the glyphs of the same names acquired in the document,
    // the same points, and no anchors.
    Trillo* CloneToDocument(GraphicPort* port, Document* document) const;
    // Gives both glyphs back to the document's symbol table and clears them:
    // what the deletion of a line does before destroying it.
    void ReleaseGlyphs(Document* document);

    FontSymbol* GetSymbol() const { return _sign; }
    FontSymbol* GetWave() const { return _wave; }
    Point GetOffset() const { return Point{_startX, _startY}; }
    void SetOffset(Point point);
    Point GetEndOffset() const { return Point{_endX, _endY}; }
    void SetEndOffset(Point point);

    MarkTrillo* FirstMark();
    MarkTrillo* LastMark();
    MeasureStaff* StartMeasureStaff();
    MeasureStaff* EndMeasureStaff();

    Measure* StartMeasure() override;
    Measure* EndMeasure() override;
    Point StartPoint(GraphicPort* port) override;
    Point EndPoint(GraphicPort* port) override;
    // The sign at the start point, then as many waves as fit whole steps
    // (three quarters of a wave) into the room after the sign, less one.
    void DrawShape(GraphicPort* port, Document* document, Page* page, System* system) override;
    SpannerSegments& Pieces() override;
    void GetAnchors(std::vector<DrawPatch*>& anchors) override;

    static SpannerSegments& ClassPieces();

    Top2T<Trillo, 51, 3> _marks; // 4: owner: anchors (TrilloMarkTrilloRel)

protected:
    // The sign's and a wave's boxes a line space higher and lower; none without a sign.
    bool PieceExtent(GraphicPort* port, int32_t& top, int32_t& bottom) override;

private:
    friend struct RecordLayout<Trillo>;

    FontSymbol* _sign;      // 8
    FontSymbol* _wave;      // 12
    uint8_t _reserved16[4]; // 16: never interpreted
    int32_t _startX;        // 20
    int32_t _startY;        // 24
    int32_t _endX;          // 28
    int32_t _endY;          // 32
};

#pragma pack(pop)

ROLE_MEMBER(Trillo, _marks);

template <> struct RecordLayout<Trillo> {
    static_assert(sizeof(Trillo) == 36);
    static_assert(offsetof(Trillo, _marks) == 4);
    static_assert(offsetof(Trillo, _sign) == 8);
    static_assert(offsetof(Trillo, _wave) == 12);
    static_assert(offsetof(Trillo, _reserved16) == 16);
    static_assert(offsetof(Trillo, _startX) == 20);
    static_assert(offsetof(Trillo, _startY) == 24);
    static_assert(offsetof(Trillo, _endX) == 28);
    static_assert(offsetof(Trillo, _endY) == 32);
};
