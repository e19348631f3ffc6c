#pragma once

#include "model/notes/BeamSymbolAttribute.h"
#include "model/notes/DrawPatch.h"
#include "port/Point.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Beam;
class BeamSymbol;
class Measure;

#pragma pack(push, 2)

// One beamed stem or rest of a beam, hung on it as a beam-symbol attribute:
// the note value at its stem, the level up to which the beam goes on to the
// next marker, the side a fractional beam points to, the flip value (the
// lowest level drawn on the far side of the main line) and whether a rest
// holding it gets a stem stroke. In the window sheet it stands for the whole
// beam: every marker draws it, the first reports its bounds. Registered as
// "BeamMarker", record of 34 bytes, virtual-table words at 0 and 12.
class BeamMarker : public BeamSymbolAttribute, public DrawPatch {
    PERSISTENT_OBJECT(BeamMarker);

public:
    static constexpr uint8_t kLeft = 'L';
    static constexpr uint8_t kRight = 'R';
    // A flip value that flips nothing.
    static constexpr uint8_t kNoFlip = 255;

    explicit BeamMarker(uint8_t stemOnRest) : _stemOnRest(stemOnRest) {}
    explicit BeamMarker(RestoreTag tag) : BeamSymbolAttribute(tag), DrawPatch(tag) {}
    // Releases the beam's link words; the marker must be unlinked before.
    ~BeamMarker() override;

    uint8_t GetNoteValue() const { return _noteValue; }
    void SetNoteValue(uint8_t value) { SetField(this, _noteValue, value); }
    uint8_t GetFlipValue() const { return _flipValue; }
    void SetFlipValue(uint8_t value) { SetField(this, _flipValue, value); }
    uint8_t GetBeamValue() const { return _beamValue; }
    // 128 for a value with bit 0x80, the value from 8 on, else 8; never above
    // the note value, which must be set first.
    void SetBeamValue(uint8_t value);
    uint8_t GetSide() const { return _side; }
    void SetSide(uint8_t side) { SetField(this, _side, side); }
    // For the command that inverts sides: stops with "d =='L' || d =='R'" for another byte.
    void ChangeSide(uint8_t side);
    void SetSpareByte(uint8_t value) { SetField(this, _spareByte, value); }
    uint8_t GetSpareByte() const { return _spareByte; }
    bool HasRestStem() const { return _stemOnRest != 0; }

    // A new unlinked marker with every value of this one (the side copied as
    // it is stored, whatever it holds).
    BeamMarker* Clone();

    // The stem or rest that holds the marker, null when unlinked.
    BeamSymbol* GetHolder();
    // (beam x in thousandths, beam-end y in system coordinates) of the holder:
    // a stem's line and free end, a rest's x and beam y; (x, 0) for another kind.
    Point GetPoint(GraphicPort* port);
    // The measure of the holder (a stem's chord symbol's, a rest's voice's), null when a link is missing.
    Measure* GetMeasure();
    // Fills the measure-symbol context from the holder's measure; false when
    // the path to the page is incomplete.
    bool SetDrawContext(GraphicPort* port);
    // The whole beam at the given geometry (used by a rest's drag feedback).
    void DrawBeam(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth);
    // The stem stroke of a stemmed rest, then the extension of the stem (or
    // stroke) that reaches the secondary levels at this marker. The level step
    // is the beam's, in page units, so that the extension meets the levels
    // drawn on a staff of any line space.
    void DrawStemExtension(GraphicPort* port, int32_t measureLeft, uint8_t direction, int32_t levelStep,
                           int32_t measureWidth, int32_t headerWidth);
    // The page x where the beam meets the holder: a rest's middle.
    int32_t BeamPageX(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth);

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

    Bot2T<BeamMarker, 900, 3> _beam; // 16: member: beam (BeamBeamMarkerRel)

private:
    friend struct RecordLayout<BeamMarker>;

    uint8_t _reserved24[4]; // 24: zero
    uint8_t _noteValue;     // 28
    uint8_t _flipValue;     // 29
    uint8_t _beamValue;     // 30
    uint8_t _side;          // 31: 'L' or 'R'
    uint8_t _spareByte;     // 32: copied only
    uint8_t _stemOnRest;    // 33
};

#pragma pack(pop)

ROLE_MEMBER(BeamMarker, _beam);

template <> struct RecordLayout<BeamMarker> {
    static_assert(sizeof(BeamMarker) == 34);
    static_assert(offsetof(BeamMarker, _beam) == 16);
    static_assert(offsetof(BeamMarker, _reserved24) == 24);
    static_assert(offsetof(BeamMarker, _noteValue) == 28);
    static_assert(offsetof(BeamMarker, _flipValue) == 29);
    static_assert(offsetof(BeamMarker, _beamValue) == 30);
    static_assert(offsetof(BeamMarker, _side) == 31);
    static_assert(offsetof(BeamMarker, _spareByte) == 32);
    static_assert(offsetof(BeamMarker, _stemOnRest) == 33);
};
