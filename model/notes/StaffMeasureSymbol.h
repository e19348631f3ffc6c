#pragma once

#include "model/notes/DrawPatch.h"
#include "port/Point.h"
#include "store/PersistentCreator.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Document;
class FontSymbol;
class MeasureStaffCrd;

#pragma pack(push, 2)

// The base of the symbols standing on one staff in one measure (clefs, key
// and time signatures, dynamics, arpeggios, texts, spanner anchors, graphic
// objects): a member of its measure staff. Each member sets the staff-measure
// drawing context (SetStaffMeasureSymbolContext) first in each of its drawing
// operations and reads only that context. Record of 20 bytes, virtual-table
// word at 0; bytes 12 to 19 are never written.
class StaffMeasureSymbol : public DrawPatch {
public:
    StaffMeasureSymbol() {}
    explicit StaffMeasureSymbol(RestoreTag tag) : DrawPatch(tag) {}
    // Releases the link words of the measure staff, source first.
    ~StaffMeasureSymbol() override;

    // The member's glyph; null for a kind without one.
    virtual FontSymbol* GetGlyph();
    // Writes the member's stored (x, y): x is the key of the measure staff's
    // order. Each kind gives its own; asking a kind that has none is a
    // consistency failure, so no order is ever made up.
    virtual void GetOffset(Point& out);
    // The size percent at which the member draws its glyph.
    virtual int32_t GetScale();
    // Draws the glyph from explicit geometry in the current port origin's coordinates.
    virtual void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                        int32_t reference, int32_t lineSpace);
    // A new unlinked copy for another document, its glyph acquired there; null
    // for a kind that is not copied.
    virtual StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                                const MeasureStaffCrd& target);
    // DrawAt with the values of the current staff-measure context.
    virtual void DrawInContext(GraphicPort* port);

    Bot2T<StaffMeasureSymbol, 17, 3> _measureStaff; // 4: member: measure staff (MeasureStaffMeasStaffSymRel)
    uint8_t _reserved12[8];                         // 12: never written
};

#pragma pack(pop)

ROLE_MEMBER(StaffMeasureSymbol, _measureStaff);

static_assert(sizeof(StaffMeasureSymbol) == 20);
static_assert(offsetof(StaffMeasureSymbol, _measureStaff) == 4);
static_assert(offsetof(StaffMeasureSymbol, _reserved12) == 12);
