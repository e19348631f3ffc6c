#pragma once

#include "model/marks/StaffSpannerMark.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class MeasureStaff;

#pragma pack(push, 2)

// An anchor of a hairpin in one measure staff: it hands drawing, bounds, hit
// and region tests to its hairpin. Between a cut and its paste it remembers
// the measure staff it was taken from. Registered as "MarkHairpin", record of
// 32 bytes, virtual-table word at 0.
class MarkHairpin : public StaffSpannerMark {
    PERSISTENT_OBJECT(MarkHairpin);

public:
    MarkHairpin() : _savedMeasureStaff(nullptr) {}
    explicit MarkHairpin(RestoreTag tag) : StaffSpannerMark(tag) {}
    // Releases the link words, the hairpin's first.
    ~MarkHairpin() override;

    Spanner* GetSpanner() override;
    // True when a piece of the hairpin on the page meets the region.
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;
    // A new anchor with empty links.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;
    MarkHairpin* Clone() const { return new MarkHairpin(); }

    // Meaningful only between a cut and the paste that reads it; not a
    // pointer of the record: it is stored as a plain value.
    MeasureStaff* GetSavedMeasureStaff() const { return _savedMeasureStaff; }
    void SetSavedMeasureStaff(MeasureStaff* measureStaff);

    Bot2T<MarkHairpin, 45, 3> _spanner; // 20: member: hairpin (HairpinMarkHairpinRel)

protected:
    void MissingSpanner() override;

private:
    friend struct RecordLayout<MarkHairpin>;

    MeasureStaff* _savedMeasureStaff; // 28
};

#pragma pack(pop)

ROLE_MEMBER(MarkHairpin, _spanner);

template <> struct RecordLayout<MarkHairpin> {
    static_assert(sizeof(MarkHairpin) == 32);
    static_assert(offsetof(MarkHairpin, _spanner) == 20);
    static_assert(offsetof(MarkHairpin, _savedMeasureStaff) == 28);
};
