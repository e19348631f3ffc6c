#pragma once

#include "model/notes/NoteAttribute.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Measure;
class Staff;
class TieValue;

#pragma pack(push, 2)

// A tie mark: the note attribute through which a tie hangs on each of its two
// notes (the first mark on the first note). It has no glyph, offset or bounds
// of its own; the window sheet reaches the tie through it, draws the tie once
// per pass and files its pieces through the first mark it meets. A click or a
// selection region never meets it: the tie is edited through its handle.
// Registered as "MarkValue", record of 32 bytes, virtual-table word at 0.
class MarkValue : public NoteAttribute {
    PERSISTENT_OBJECT(MarkValue);

public:
    explicit MarkValue(Measure* measure) : _measure(measure) {}
    explicit MarkValue(RestoreTag tag) : NoteAttribute(tag) {}
    // Clears the measure and releases the tie links, then the note links.
    ~MarkValue() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }
    // New unlinked marks without a measure.
    NoteAttribute* CloneForNote(GraphicPort*) override { return new MarkValue(nullptr); }
    NoteAttribute* CloneToDocument(GraphicPort*, Document*) override { return new MarkValue(nullptr); }

    // The measure of the marked note, through its stem and chord symbol; a
    // missing link stops the program ("n", "st", "misSym", "mis").
    Measure* GetMeasure();
    // The stored measure.
    Measure* GetStoredMeasure() const { return _measure; }
    void SetMeasure(Measure* measure) { SetField(this, _measure, measure); }
    // The staff of the marked note; null when a link is missing.
    Staff* GetStaff();

    Bot2T<MarkValue, 36, 3> _spanner; // 20: member: tie (TieValueMarkValueRel)

private:
    friend struct RecordLayout<MarkValue>;

    Measure* _measure; // 28
};

#pragma pack(pop)

ROLE_MEMBER(MarkValue, _spanner);

template <> struct RecordLayout<MarkValue> {
    static_assert(sizeof(MarkValue) == 32);
    static_assert(offsetof(MarkValue, _spanner) == 20);
    static_assert(offsetof(MarkValue, _measure) == 28);
};
