#pragma once

#include "model/marks/StaffSpannerMark.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class MeasureStaff;

#pragma pack(push, 2)

// An anchor of a slur in one measure staff: it hands drawing, bounds and the
// region test on to its slur. A click hits it only with the eraser; in every
// other mode a slur is reached through its handles. It can remember a
// measure staff for the clipboard. Registered as "MarkSlur", record of 32
// bytes, virtual-table word at 0.
class MarkSlur : public StaffSpannerMark {
    PERSISTENT_OBJECT(MarkSlur);

public:
    MarkSlur() : _savedMeasureStaff(nullptr) {}
    explicit MarkSlur(RestoreTag tag) : StaffSpannerMark(tag) {}
    // Releases the link words, the slur's first.
    ~MarkSlur() override;

    Spanner* GetSpanner() override;
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    // Draws the slur, filled when printing.
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // Only the eraser hits a slur: strictly inside a piece.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;
    // A new anchor with empty links; null while the extraction leaves slurs
    // out. The extraction keeps which copy belongs to which source in its
    // own table: the source is not written.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;

    // The measure staff remembered for the clipboard; not a pointer of the
    // document file, so it is meaningful only while the document is open.
    MeasureStaff* GetSavedMeasureStaff() const { return _savedMeasureStaff; }
    void SetSavedMeasureStaff(MeasureStaff* measureStaff) {
        SetField(this, _savedMeasureStaff, measureStaff);
    }

    Bot2T<MarkSlur, 47, 3> _spanner; // 20: member: slur (SlurMarkSlurRel)

protected:
    void MissingSpanner() override;

private:
    friend struct RecordLayout<MarkSlur>;

    MeasureStaff* _savedMeasureStaff; // 28
};

#pragma pack(pop)

ROLE_MEMBER(MarkSlur, _spanner);

template <> struct RecordLayout<MarkSlur> {
    static_assert(sizeof(MarkSlur) == 32);
    static_assert(offsetof(MarkSlur, _spanner) == 20);
    static_assert(offsetof(MarkSlur, _savedMeasureStaff) == 28);
};
