#pragma once

#include "model/notes/BeamSymbol.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/VoiceSymbol.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class BeamMarker;
class Document;
class FontSymbol;
class Staff;

#pragma pack(push, 2)

// A rest: a voice symbol like a chord (it sits in its voice, carries dots and
// tuplet marks and answers the duration questions), a beam symbol like a stem
// (it can carry a beam marker, with a stem stroke up to the beam when the
// sub-group option puts stems on rests) and a drawable object. It draws the
// glyph of its value, and the ledger lines that a whole or half rest needs
// outside the staff. Its x is stored in thousandths of the measure's usable
// width, its y in thousandths of the line space below the staff's top line,
// and the place where beams meet it in page units below the top line.
// Registered as "Pause", record of 52 bytes, virtual-table words at 0, 16, 26.
class Pause : public VoiceSymbol, public BeamSymbol, public DrawPatch {
    PERSISTENT_OBJECT(Pause);

public:
    // The glyph is the caller's acquired reference; beam y and the hidden flag start at 0.
    Pause(FontSymbol* glyph, int32_t x, int32_t y, uint8_t valueCode);
    explicit Pause(RestoreTag tag) : VoiceSymbol(tag), BeamSymbol(tag), DrawPatch(tag) {}
    ~Pause() override;

    // The glyph name of a rest value ("Pausa8"), null for an unknown code.
    static const char* GlyphName(uint8_t valueCode);

    // A copy for the destination document of the current symbol copy: glyph
    // acquired there by name, offsets, value code, hidden flag and beam y.
    Pause* Clone(GraphicPort* port);
    // The same with the glyph acquired in the given document.
    Pause* CloneToDocument(GraphicPort* port, Document* document);

    // Voice-symbol operations.
    // Draws glyph, ledger lines and stem stroke with the voice-symbol context set.
    void DrawInContext(GraphicPort* port, bool printing);
    // The glyph's rectangle relative to its system, stretched to the beam for a
    // rest with a stem stroke; empty without a glyph. The context must be set.
    Rect GetBounds(GraphicPort* port);
    int32_t GetX(GraphicPort*, const MeasureCrd&) override { return _xOffset; }
    uint8_t GetValueCode() const { return _value; }
    // base(value) × (2 − 1 / 2^dots) × tuplet factor, thousandths of a whole;
    // an unknown value code (only a damaged file has one) lasts 0.
    double GetDuration();
    // The count of the first attached dot; 0 without one.
    int GetDotCount();
    // 1000 multiplied, for each attached tuplet mark, by the tuplet's written
    // notes over its grouped notes.
    double GetTupletFactor();

    // Beam-symbol operation: beams attach at the rest's x.
    int32_t GetBeamX(GraphicPort*) override { return _xOffset; }

    // Drawing operations.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // Strictly inside the page bounds.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;

    FontSymbol* GetGlyph() const { return _glyph; }
    Point GetOffset() const { return Point{_xOffset, _yOffset}; }
    void SetOffset(int32_t x, int32_t y);
    int32_t GetBeamY() const { return _beamY; }
    // Where beams meet the rest, in system coordinates: staff top + beam y
    // (the beam y alone when the rest is on no staff).
    int32_t GetStaffY();
    void SetStaffY(int32_t y);
    // The staff of the rest's voice, null when a link is missing.
    Staff* GetStaff();
    bool IsHidden() const { return _hidden != 0; }
    void SetHidden(int32_t hidden) { SetField(this, _hidden, static_cast<uint8_t>(hidden != 0)); }
    // The first beam marker among its attributes, null when unbeamed.
    BeamMarker* GetBeamMarker();
    // Whether that marker gives the rest a stem stroke.
    bool HasRestStem();
    // The rectangle of glyph and ledger lines in page units; empty when the
    // rest is not on a drawable staff.
    Rect GetPageBounds(GraphicPort* port);
    // The glyph's rectangle in system coordinates at the given measure
    // geometry and the staff's line space; empty without glyph or staff.
    Rect GetGlyphRect(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth);
    // Drag feedback: the glyph, the rest's beams and the ledger lines at the
    // given geometry (the glyph's system coordinates); no context is read.
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t staffTop, int32_t staffBottom, int32_t lineSpace);

    // The step, in half spaces from the bottom line, of the ledger lines of a
    // whole or half rest whose glyph stands at y; 0 for other values and
    // inside the staff.
    int32_t LedgerStep(int32_t y, int32_t staffBottom, int32_t lineSpace) const;

private:
    friend struct RecordLayout<Pause>;

    // The glyph's drawing point in system coordinates, from the context.
    Point Place() const;
    int32_t LedgerOffset(GraphicPort* port, int32_t lineSpace) const;
    bool LedgerSpan(GraphicPort* port, Staff* staff, int32_t x, int32_t lineSpace, int32_t& left,
                    int32_t& right) const;
    // The ledger lines of the step drawn as a note head's are: over the
    // glyph's ink with the same overhang (Staff::LedgerSpanOverInk).
    void DrawLedgerLinesAt(GraphicPort* port, Staff* staff, int32_t step, int32_t measureLeft,
                           int32_t measureWidth, int32_t headerWidth, int32_t lineSpace) const;
    Rect LedgerRect(GraphicPort* port, int32_t step, int32_t lineSpace) const;
    void DrawLedgers(GraphicPort* port, int32_t step, int32_t lineSpace) const;

    FontSymbol* _glyph;     // 30
    int32_t _xOffset;       // 34: thousandths of the usable width
    int32_t _yOffset;       // 38: thousandths of the line space below the top line
    int32_t _beamY;         // 42: page units below the top line
    uint8_t _hidden;        // 46
    uint8_t _reserved47[5]; // 47: zero
};

#pragma pack(pop)

template <> struct RecordLayout<Pause> {
    static_assert(sizeof(Pause) == 52);
    static_assert(offsetof(Pause, _glyph) == 30);
    static_assert(offsetof(Pause, _xOffset) == 34);
    static_assert(offsetof(Pause, _yOffset) == 38);
    static_assert(offsetof(Pause, _beamY) == 42);
    static_assert(offsetof(Pause, _hidden) == 46);
    static_assert(offsetof(Pause, _reserved47) == 47);
};
