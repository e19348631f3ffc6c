#pragma once

#include "model/marks/StaffSpannerMark.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// An anchor of an octave line in one measure staff: it hands drawing, bounds
// and hit tests to its line; its region test answers false. Registered as
// "MarkOttava", record of 28 bytes, virtual-table word at 0.
class MarkOttava : public StaffSpannerMark {
    PERSISTENT_OBJECT(MarkOttava);

public:
    MarkOttava() {}
    explicit MarkOttava(RestoreTag tag) : StaffSpannerMark(tag) {}
    // Releases the link words, the line's first.
    ~MarkOttava() override;

    Spanner* GetSpanner() override;
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }
    // A new anchor with empty links when part extraction copies octave lines, else null.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;

    Bot2T<MarkOttava, 46, 3> _spanner; // 20: member: ottava (OttavaMarkOttavaRel)

protected:
    void MissingSpanner() override;
};

#pragma pack(pop)

ROLE_MEMBER(MarkOttava, _spanner);

static_assert(sizeof(MarkOttava) == 28);
static_assert(offsetof(MarkOttava, _spanner) == 20);
