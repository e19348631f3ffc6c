#pragma once

#include "model/marks/StaffSpannerMark.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// An anchor of a pedal line in one measure staff: it hands drawing, bounds and
// hit tests to its line; its region test always answers true. Registered as
// "MarkPedale", record of 28 bytes, virtual-table word at 0.
class MarkPedale : public StaffSpannerMark {
    PERSISTENT_OBJECT(MarkPedale);

public:
    MarkPedale() {}
    explicit MarkPedale(RestoreTag tag) : StaffSpannerMark(tag) {}
    // Releases the link words, the line's first.
    ~MarkPedale() override;

    Spanner* GetSpanner() override;
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return true; }
    // A new anchor with empty links.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;

    Bot2T<MarkPedale, 52, 3> _spanner; // 20: member: pedale (PedaleMarkPedaleRel)

protected:
    void MissingSpanner() override;
};

#pragma pack(pop)

ROLE_MEMBER(MarkPedale, _spanner);

static_assert(sizeof(MarkPedale) == 28);
static_assert(offsetof(MarkPedale, _spanner) == 20);
