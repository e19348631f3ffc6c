#pragma once

#include "model/notes/DrawPatch.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class System;

#pragma pack(push, 2)

// The lines of one staff drawn in one system: the unit of all vertical
// placement of notes and symbols. Its y values are relative to its system's
// top, its x values lie on the document's horizontal axis. A staff step is half
// a line spacing: step 1 is the bottom line, 2 x line count - 1 the top line,
// 0 the space below the bottom line, -1 the first ledger line below.
// Every staff is a SimpleStaff or a StaffBot; "Staff" is registered (record of
// 38 bytes, virtual-table word at 0) but never allocated alone.
class Staff : public DrawPatch {
public:
    ~Staff() override;

    // Draws the lines at the staff's place in its system's page.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }
    // (line count - 1) x line spacing.
    virtual int32_t GetHeight() const;

    int32_t GetTop() const { return _top; }
    void SetTop(int32_t y) { SetField(this, _top, y); }
    int32_t GetLeft() const { return _left; }
    void SetLeft(int32_t x) { SetField(this, _left, x); }
    int32_t GetRight() const { return _right; }
    void SetRight(int32_t x) { SetField(this, _right, x); }
    int32_t GetLineSpace() const { return _lineSpace; }
    void SetLineSpace(int32_t space) { SetField(this, _lineSpace, space); }
    int16_t GetLineCount() const { return _lineCount; }
    int16_t GetFlag() const { return _flag; }
    int16_t GetNumber() const { return _number; }
    // The position in the system, from 1 at the top (set by the staff numbering).
    void SetNumber(int16_t number) { SetField(this, _number, number); }
    // The y of the bottom line: top + (line count - 1) x line spacing.
    int32_t GetBottom() const;

    // Whether a staff read from a file can be used: at least one line and a
    // positive line spacing (the step and ledger computations divide by it).
    // The drawing guards against the rest.
    bool IsLoadable() const { return _lineCount >= 1 && _lineSpace > 0; }

    // The system of a SimpleStaff's entry or of a StaffBot's group.
    System* GetSystem();

    // The staff step of a y (system-relative): a y on a line or up to a quarter
    // spacing below it gives that line's step.
    int32_t StepFromY(int32_t y) const;
    // How many ledger lines a step needs: positive above the top line, negative
    // below the bottom line, 0 inside the staff.
    int32_t LedgerLineCount(int32_t step) const;
    // Draws the ledger lines of a note head at stored position x (thousandths of
    // the measure's usable width) plus the head offset.
    void DrawLedgerLines(GraphicPort* port, int32_t step, int32_t x, int32_t measureLeft,
                         int32_t measureWidth, int32_t headerWidth, int32_t headOffset) const;
    // The rectangle of those lines, (0, 0, 0, 0) without ledger lines.
    Rect LedgerLinesRect(int32_t step, int32_t x, int32_t measureLeft, int32_t measureWidth,
                         int32_t headerWidth, int32_t headOffset) const;
    // The ledger lines of a step drawn from page x `left` to `right` (a
    // chord's layout measures them on its head's ink), and their rectangle.
    void DrawLedgerLinesBetween(GraphicPort* port, int32_t step, int32_t left, int32_t right) const;
    Rect LedgerLinesRectBetween(int32_t step, int32_t left, int32_t right) const;
    // How far a ledger line reaches past the ink of the glyph it runs
    // through (a note head, a whole or half rest), hundredths of the line space.
    static constexpr int32_t kLedgerOverhangPercent = 35;
    // Where the ledger lines of a glyph drawn at page x are drawn from and to:
    // the glyph's ink (`inkPixels` device columns starting at x's column, or
    // ending at it when `inkEndsAtX`), with the overhang rounded to the same
    // whole number of device pixels on each side, so that a line sticks out
    // as far left as right at any zoom and in print. False where the port
    // paints no pixels or there is no ink (the caller then centres the lines).
    bool LedgerSpanOverInk(GraphicPort* port, int32_t x, int32_t inkPixels, bool inkEndsAtX, int32_t& left,
                           int32_t& right) const;
    // The rectangle of lines drawn over such a span, a device pixel wider on
    // each side: the span was measured at the port's origin of the moment,
    // which may differ from drawing's.
    Rect LedgerSpanRect(GraphicPort* port, int32_t step, int32_t left, int32_t right) const;
    // The overhang in page units as LedgerSpanOverInk rounds it on this port.
    int32_t LedgerOverhang(GraphicPort* port) const;
    // The pick area of the ledger lines of a step and the nearest staff line,
    // (0, 0, 0, 0) without ledger lines.
    Rect LedgerArea(int32_t step, int32_t centre, int32_t widthPercent) const;

    // The lines only, at the stored coordinates, with the staff-line pen.
    void DrawLines(GraphicPort* port) const;

    Bot2<3> _docStaff;               // 4: member: document staff (DocStaffStaffRel)
    Top2T<Staff, 41, 3> _connStaves; // 12: owner: connection ends (StaffConnStaffRel)

    static ClassRegistration Record;

protected:
    Staff(int32_t top, int32_t left, int32_t right, int16_t lineCount, int32_t lineSpace, int16_t flag);
    explicit Staff(RestoreTag tag) : DrawPatch(tag) {}

private:
    friend struct RecordLayout<Staff>;
    // The overhang in whole device pixels, at least one.
    int32_t LedgerOverhangPixels(GraphicPort* port) const;
    // The centre x of a note head and the half length of its ledger lines.
    int32_t LedgerCentre(int32_t x, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                         int32_t headOffset) const;

    int32_t _top;       // 16: top line, relative to the system top
    int32_t _left;      // 20
    int32_t _right;     // 24
    int32_t _lineSpace; // 28
    int16_t _number;    // 32: position in the system, from 1
    int16_t _lineCount; // 34
    int16_t _flag;      // 36: 1 for every staff the program makes
};

#pragma pack(pop)

ROLE_MEMBER(Staff, _connStaves);

template <> struct RecordLayout<Staff> {
    static_assert(sizeof(Staff) == 38);
    static_assert(offsetof(Staff, _docStaff) == 4);
    static_assert(offsetof(Staff, _connStaves) == 12);
    static_assert(offsetof(Staff, _top) == 16);
    static_assert(offsetof(Staff, _left) == 20);
    static_assert(offsetof(Staff, _right) == 24);
    static_assert(offsetof(Staff, _lineSpace) == 28);
    static_assert(offsetof(Staff, _number) == 32);
    static_assert(offsetof(Staff, _lineCount) == 34);
    static_assert(offsetof(Staff, _flag) == 36);
};
