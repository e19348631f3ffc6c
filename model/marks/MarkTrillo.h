#pragma once

#include "model/marks/StaffSpannerMark.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// An anchor of a trill line in one measure staff: it hands drawing, bounds
// and hit tests to its line; its region test answers true. Registered as
// "MarkTrillo", record of 28 bytes, virtual-table word at 0.
class MarkTrillo : public StaffSpannerMark {
    PERSISTENT_OBJECT(MarkTrillo);

public:
    MarkTrillo() {}
    explicit MarkTrillo(RestoreTag tag) : StaffSpannerMark(tag) {}
    // Releases the link words, the line's first.
    ~MarkTrillo() override;

    Spanner* GetSpanner() override;
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return true; }
    // A new anchor with empty links.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;

    Bot2T<MarkTrillo, 51, 3> _spanner; // 20: member: trillo (TrilloMarkTrilloRel)

protected:
    void MissingSpanner() override;
};

#pragma pack(pop)

ROLE_MEMBER(MarkTrillo, _spanner);

static_assert(sizeof(MarkTrillo) == 28);
static_assert(offsetof(MarkTrillo, _spanner) == 20);
