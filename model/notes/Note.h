#pragma once

#include "model/notes/GenericNote.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class Document;
class FontSymbol;
class GraphicPort;
class Staff;
class Stem;

#pragma pack(push, 2)

// A note head: its staff step, head glyph, side of the stem, size and hidden
// mark. It stands in a chord (duration, voice) and on a stem (horizontal
// place, side); the chord symbol draws, bounds and hit-tests it through
// DrawHead and GetHeadBounds. The head glyph is shared with the document and
// released by whoever unlinks the note. Registered as "Note", record of 50
// bytes, virtual-table word at 0.
class Note : public GenericNote {
    PERSISTENT_OBJECT(Note);

public:
    // Sides of the stem line.
    static constexpr uint8_t kRightOfStem = 0;
    static constexpr uint8_t kLeftOfStem = 1;
    // Right of the stem line, moved right by half the head.
    static constexpr uint8_t kShiftedRight = 2;
    static constexpr int32_t kNormalSize = 100;
    // The size around which grace cross and line heads are placed.
    static constexpr int32_t kGraceReferenceSize = 120;

    // The fourth argument is not used: callers pass 0.
    Note(FontSymbol* head, uint8_t side, int16_t step, int32_t unused, uint8_t accidentalCode,
         uint8_t hidden);
    explicit Note(RestoreTag tag) : GenericNote(tag) {}
    ~Note() override;

    // The staff the note is drawn on: chord, voice, measure staff, staff. A
    // note stops with "ret" when one of them is missing; a grace note answers null.
    virtual Staff* GetStaff();
    virtual void SetHead(FontSymbol* head) { SetField(this, _head, head); }
    virtual FontSymbol* GetHead() const { return _head; }
    virtual int16_t GetStep() const { return _step; }
    virtual void SetStep(int16_t step) { SetField(this, _step, step); }
    virtual int32_t GetAuxLong() const { return _auxLong; }
    virtual void SetAuxLong(int32_t value) { SetField(this, _auxLong, value); }
    virtual uint8_t GetSide() const { return _side; }
    virtual void SetSide(uint8_t side) { SetField(this, _side, side); }
    virtual uint8_t GetAccidentalCode() const { return _accidentalCode; }
    virtual void SetAccidentalCode(uint8_t code) { SetField(this, _accidentalCode, code); }
    virtual int32_t GetSize() const { return _size; }
    virtual void SetSize(int32_t size) { SetField(this, _size, size); }
    // Draws the head at x (thousandths of the measure's usable width) and y,
    // with the current pen; a hidden head follows the show/hide switches of notes.
    virtual void DrawHead(GraphicPort* port, int32_t x, int32_t y, int32_t lineSpace, int32_t measureLeft,
                          int32_t measureWidth, int32_t headerWidth, bool printing);
    // The rectangle that DrawHead paints at the same arguments; empty without a head glyph.
    virtual Rect GetHeadBounds(GraphicPort* port, int32_t x, int32_t y, int32_t lineSpace,
                               int32_t measureLeft, int32_t measureWidth, int32_t headerWidth);
    // The width of the head's ink as DrawHead paints it on this port now (see
    // FontSymbol::GetDrawnBounds); 0 without a head glyph.
    virtual int32_t GetDrawnHeadWidth(GraphicPort* port, int32_t lineSpace);
    // The same in device pixels, as the port measures the ink; 0 without a
    // head glyph or where the port measures nothing.
    int32_t GetDrawnHeadPixels(GraphicPort* port, int32_t lineSpace);
    // The ledger lines the head needs at `step` (any step, so that a dragged
    // head's ghost shows them where the released note will), x in thousandths
    // of the measure's usable width as DrawHead takes it: drawn from the
    // head's ink as this port paints it, the same number of device pixels
    // added on each side (Staff::LedgerSpanOverInk); centred on the head where
    // the port measures no ink. The value code sizes the stand-in width of a
    // head without a glyph.
    void DrawLedgerLines(GraphicPort* port, Staff* staff, int32_t step, int32_t x, int32_t measureLeft,
                         int32_t measureWidth, int32_t headerWidth, uint8_t valueCode);
    // The rectangle of those lines; (0, 0, 0, 0) when the step needs none.
    Rect GetLedgerLinesBounds(GraphicPort* port, Staff* staff, int32_t step, int32_t x, int32_t measureLeft,
                              int32_t measureWidth, int32_t headerWidth, uint8_t valueCode);
    // A copy for the destination document of the current symbol copy: head
    // acquired there by name; side, step, accidental code and hidden mark.
    virtual Note* Clone(GraphicPort* port);
    // The same with the head acquired in the given document.
    virtual Note* CloneToDocument(GraphicPort* port, Document* document);

    // Where the head stands on its stem, x in thousandths of the usable width
    // and y in system coordinates: the drawing position, or (drawing false)
    // the point where the stem meets the head. At the stem line unless the
    // stem has a slope; the centre of an ordinary head on its step.
    Point GetHeadPosition(GraphicPort* port, Stem* stem, Staff* staff, int32_t measureLeft, bool drawing);
    // The same from the stem's origin (Stem::ComputeOrigin), which a caller
    // placing every note of the stem computes once.
    Point GetHeadPosition(GraphicPort* port, const Point& stemOrigin, Stem* stem, Staff* staff,
                          int32_t measureLeft, bool drawing);
    // Both positions at once, the drawing position and the stem's meeting
    // point, the head's glyph measured and its shape found once for the two.
    struct HeadPositions {
        Point draw;
        Point attach;
    };
    HeadPositions GetHeadPositions(GraphicPort* port, const Point& stemOrigin, Stem* stem, Staff* staff,
                                   int32_t measureLeft);

    bool IsHidden() const { return _hidden != 0; }
    void SetHidden(int32_t hidden) { SetField(this, _hidden, static_cast<uint8_t>((hidden & 0xff) != 0)); }

    // The staff on the path chord, voice, measure staff; null when a link is missing.
    Staff* FindStaff();

    // Whether the note is a grace note (its names carry "Grace").
    virtual bool IsGrace() const { return false; }

protected:
    // The vertical shift of the drawn head for its shape on a stem of that
    // direction; the cross and line heads grow around a reference size.
    int32_t DrawShift(int32_t lineSpace, bool stemDown, int32_t referenceSize) const;

private:
    friend struct RecordLayout<Note>;
    // The span of the ledger lines over the head's ink (false: not measured)
    // and, where it is not measured, the move of their centre from x.
    bool LedgerSpan(GraphicPort* port, Staff* staff, int32_t x, int32_t measureLeft, int32_t measureWidth,
                    int32_t headerWidth, int32_t& left, int32_t& right);
    int32_t LedgerOffset(GraphicPort* port, Staff* staff, uint8_t valueCode);

    uint8_t _reserved28[4];  // 28: zero
    FontSymbol* _head;       // 32: head glyph
    uint8_t _side;           // 36: side of the stem line
    uint8_t _accidentalCode; // 37: the accidental in force on the note
    int32_t _auxLong;        // 38: kept and swapped, never given a value
    int16_t _step;           // 42: staff step
    int32_t _size;           // 44: percent
    uint8_t _hidden;         // 48
    uint8_t _reserved49;     // 49: zero
};

#pragma pack(pop)

template <> struct RecordLayout<Note> {
    static_assert(sizeof(Note) == 50);
    static_assert(offsetof(Note, _reserved28) == 28);
    static_assert(offsetof(Note, _head) == 32);
    static_assert(offsetof(Note, _side) == 36);
    static_assert(offsetof(Note, _accidentalCode) == 37);
    static_assert(offsetof(Note, _auxLong) == 38);
    static_assert(offsetof(Note, _step) == 42);
    static_assert(offsetof(Note, _size) == 44);
    static_assert(offsetof(Note, _hidden) == 48);
    static_assert(offsetof(Note, _reserved49) == 49);
};
