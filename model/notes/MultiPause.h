#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>

class MultiMeasure;

#pragma pack(push, 2)

// The sign of a multi-measure rest on one staff: a thick bar with end strokes
// across the middle 40 per cent of the measure's usable width and, above the
// staff, the number of measures the rest stands for. The number is read from
// the measure (a MultiMeasure) each time it is drawn; in any other measure
// nothing is drawn. It cannot be picked. Registered as "MultiPause", the bare
// staff-measure record of 20 bytes, virtual-table word at 0.
class MultiPause : public StaffMeasureSymbol {
    PERSISTENT_OBJECT(MultiPause);

public:
    MultiPause() {}
    explicit MultiPause(RestoreTag tag) : StaffMeasureSymbol(tag) {}
    ~MultiPause() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

    // No glyph, the point (0, 0), which puts it first in its measure staff, and size 100.
    FontSymbol* GetGlyph() override { return nullptr; }
    void GetOffset(Point& out) override { out = Point{0, 0}; }
    int32_t GetScale() override { return kScale; }
    // Another document's rest sign: always copied.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;

    // The text size of the count, in page units.
    static constexpr int32_t kCountTextSize = 300;
    static constexpr int32_t kScale = 100;

private:
    friend struct RecordLayout<MultiPause>;
    struct Layout;

    // Sets the context and lays the sign out; false when there is nothing to
    // draw: a measure that is no multi-measure rest, a staff without line
    // space or a measure without usable width.
    bool LayOut(GraphicPort* port, Layout& layout);
    // Selects the count's font and measures the count text into the layout.
    static void MeasureCount(GraphicPort* port, Layout& layout);
};

#pragma pack(pop)

template <> struct RecordLayout<MultiPause> {
    static_assert(sizeof(MultiPause) == 20);
    static_assert(offsetof(MultiPause, _measureStaff) == 4);
};
