#pragma once

#include "model/notes/BeamSymbol.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Document;
class Measure;
class MeasureCrd;
class Note;
class Staff;

#pragma pack(push, 2)

// A stem of a chord symbol: the horizontal place of its chord in the measure,
// its direction and length, and whether it is shown. It carries the chord's
// notes, ordered from the upper staff down and from the highest step down, and
// owns the flag of an unbeamed stem and the beam markers of beams. Registered
// as "Stem", record of 44 bytes, virtual-table word at 0.
class Stem : public BeamSymbol {
    PERSISTENT_OBJECT(Stem);

public:
    // Direction codes.
    static constexpr uint8_t kDown = 0;
    static constexpr uint8_t kUp = 1;
    static constexpr uint8_t kDownHidden = 2;
    static constexpr uint8_t kUpHidden = 3;
    static constexpr int32_t kSlopeUnset = 0x7fffffff;
    // The length that note insertion gives, in hundredths of the line space.
    static constexpr int32_t kNormalLength = 350;

    struct Placement {
        int32_t x;      // thousandths of the measure's usable width
        int32_t length; // hundredths of the line space
    };

    Stem(int32_t x, int32_t length, uint8_t code, uint8_t ownerValue);
    explicit Stem(RestoreTag tag) : BeamSymbol(tag) {}
    ~Stem() override;

    // A new stem with this one's x, length, code and slope and the owner value of `owner`.
    Stem* Clone(Stem* owner);

    Placement GetPlacement() const { return {_x, _length}; }
    void SetPlacement(int32_t x, int32_t length);
    int32_t GetLength() const { return _length; }
    void SetLength(int32_t length) { SetField(this, _length, length); }
    // The value code of the chord the stem carries.
    void SetOwnerValue(uint8_t value) { SetField(this, _value, value); }
    int32_t GetSlope() const { return _slope; }

    uint8_t GetDirection() const { return _code; }
    bool IsUp() const { return _code == kUp || _code == kUpHidden; }
    bool IsVisible() const { return _code == kDown || _code == kUp; }
    // Stores the code and puts the heads on their sides: a normal head on the
    // left of an up stem and the right of a down one, the upper or lower of two
    // notes a second apart on the other side. A flag whose glyph points the
    // other way gets the glyph of the new direction, acquired in the stem's
    // document on the port (the current window's when none is given). Runs
    // inside an edit step.
    void SetDirection(uint8_t code, GraphicPort* port = nullptr);

    // The measure of the chord symbol (stops with "chSym" or "ret" without them).
    Measure* GetMeasure();
    // The document that holds the stem, null when a link of the path is missing.
    Document* FindDocument();
    // The highest and the lowest note; the end note carries the free end (the
    // first on an up stem, the last on a down stem). Null without notes.
    Note* FirstNote();
    Note* LastNote();
    Note* EndNote() { return IsUp() ? FirstNote() : LastNote(); }
    // The staff of the end note, null without one.
    Staff* GetEndStaff();
    // The free end's y in system coordinates; 0 without notes.
    int32_t GetEndPageY(GraphicPort* port);
    // Where the free end at the given y (system coordinates) is drawn: an end
    // stored between the notes is drawn at the outer note's head, and so are
    // the flags that hang from it.
    int32_t DrawnEndY(int32_t endY);
    bool IsEmpty() const { return _notes.IsEmpty(); }
    // Whether its notes lie on more than one staff.
    bool IsCrossStaff();
    bool HasBeamMarker();

    // The free end's y relative to the top of the given staff (the end note's).
    int32_t GetEndY(Staff* staff);
    // The length note entry gives the stem, in hundredths of the line space:
    // the preferred length beyond the end note, longer where that would stop
    // short of the staff. A stem pointing towards its staff reaches at least
    // the middle line, a grace note's at least the staff's nearest line, as
    // engravers draw them, and a flagged stem hangs its flags clear of the
    // heads they reach (FlagRoom); a hidden or cross-staff stem keeps the
    // preferred length.
    int32_t DefaultLength(int32_t preferred);
    // The least length (hundredths of the line space) at which the flags hang
    // clear of the heads on their side of the line: a down stem's, and the
    // second at the top of an up stem's chord; 0 for a stem whose flags reach
    // no head and a beamed one.
    int32_t FlagRoom();
    // The y, from the top of the end note's staff, that a stem pointing
    // towards the staff reaches at least (see DefaultLength).
    static int32_t ReachedStaffY(Staff* staff, bool up, bool grace);

    // The stem line's x (thousandths) and the free end's y relative to the end
    // note's staff top. A stem without a note on a staff answers (x, 0).
    Point ComputeOrigin(GraphicPort* port);
    // The stem line's x in thousandths, the head width computed in floating point.
    int32_t GetLineX(GraphicPort* port);
    int32_t GetBeamX(GraphicPort* port) override { return GetLineX(port); }

    // Draws the line from the note's attachment point (x in thousandths, y) to
    // the free end, measured from `staffTop`; never short of the outer note's
    // head. A hidden stem follows the show/hide switches of stems. `origin`
    // is the stem's origin (ComputeOrigin), which the chord's layout has found.
    void Draw(GraphicPort* port, const Point& origin, int32_t noteX, int32_t noteY, int32_t measureLeft,
              int32_t staffTop, int32_t measureWidth, int32_t headerWidth, bool printing);
    // The rectangle of what Draw paints with the same arguments, hidden or not:
    // the line widened by 100 on each side.
    Rect GetLineBounds(GraphicPort* port, int32_t noteX, int32_t noteY, int32_t measureLeft, int32_t staffTop,
                       int32_t measureWidth, int32_t headerWidth);
    // The same from the stem's origin (ComputeOrigin), computed once by a
    // caller that places the whole stem.
    Rect GetLineBounds(const Point& origin, int32_t noteX, int32_t noteY, int32_t measureLeft,
                       int32_t staffTop, int32_t measureWidth, int32_t headerWidth);
    // The rectangle of the line alone, without the room GetLineBounds keeps
    // beside it: what the line inks.
    Rect GetLineInk(const Point& origin, int32_t noteX, int32_t noteY, int32_t measureLeft, int32_t staffTop,
                    int32_t measureWidth, int32_t headerWidth);

    // The rectangle of the stem for hit tests, selection and its handles, in
    // system coordinates: from the head of the note at the stem's fixed end to
    // the free end, a line space wide on the heads' side (both sides when the
    // heads stand on both).
    Rect GetBounds(GraphicPort* port, const MeasureCrd& coordinate);
    // Moves the free end to y (system coordinates): x is stored as given and
    // the length becomes the distance from the end note's head, in hundredths
    // of its staff's line space. Stops with "st" when the end note has no staff.
    void SetPlacementFromY(GraphicPort* port, int32_t x, int32_t y);
    // The same with x given as the stem line's x: an up stem stores it less the head width.
    void SetLengthToY(GraphicPort* port, int32_t lineX, int32_t y);
    // Moves the free end to y, keeping x: below the lowest head the stem turns
    // down, at or above the highest head it turns up (hidden stays hidden),
    // between them it keeps its direction. Runs inside an edit step.
    void SetEndPoint(GraphicPort* port, int32_t y);

    // The head width of the end note in thousandths of the usable width; 0
    // when the measure has no usable width.
    int32_t HeadWidth(GraphicPort* port);

    Bot2<3> _chordSymbol; // 10: member: chord symbol (ChordSymbolStemRel)
    Top2<3> _notes;       // 18: owner: notes (StemNoteRel)

private:
    friend struct RecordLayout<Stem>;

    struct Line {
        int32_t x1, y1, x2, y2;
    };
    Line StemLine(const Point& origin, int32_t noteX, int32_t noteY, int32_t measureLeft, int32_t staffTop,
                  int32_t measureWidth, int32_t headerWidth);
    // The right edge of the end note's head and the usable width of the
    // measure at its staff's line space; false when there is no such note.
    bool HeadExtent(GraphicPort* port, int32_t& right, int32_t& usable);
    void ReSide();
    void MatchFlags(GraphicPort* port);

    uint8_t _code;          // 22: direction code 0..3
    uint8_t _reserved23;    // 23: zero
    int32_t _slope;         // 24: 0x7fffffff unset
    int32_t _x;             // 28: thousandths of the usable width
    int32_t _length;        // 32: hundredths of the line space
    uint8_t _reserved36[8]; // 36: zero
};

#pragma pack(pop)

template <> struct RecordLayout<Stem> {
    static_assert(sizeof(Stem) == 44);
    static_assert(offsetof(Stem, _chordSymbol) == 10);
    static_assert(offsetof(Stem, _notes) == 18);
    static_assert(offsetof(Stem, _code) == 22);
    static_assert(offsetof(Stem, _reserved23) == 23);
    static_assert(offsetof(Stem, _slope) == 24);
    static_assert(offsetof(Stem, _x) == 28);
    static_assert(offsetof(Stem, _length) == 32);
    static_assert(offsetof(Stem, _reserved36) == 36);
};
