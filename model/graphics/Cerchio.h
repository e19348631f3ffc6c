#pragma once

#include "model/graphics/BoxGraphicObj.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A free ellipse outline over the music, inscribed in the box of its two
// corners; never filled. Registered as "Cerchio", record of 46 bytes: the
// box (corners at 30 to 45).
class Cerchio : public BoxGraphicObj {
    PERSISTENT_OBJECT(Cerchio);

public:
    Cerchio(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : BoxGraphicObj(x1, y1, x2, y2) {}
    explicit Cerchio(RestoreTag tag) : BoxGraphicObj(tag) {}

    // The ellipse inscribed in the page bounds meets the region; false while grouped.
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t reference, int32_t lineSpace) override;
    GraphicObj* CloneIn(GraphicPort* port, Document* document) const override;

private:
    friend struct RecordLayout<Cerchio>;
};

#pragma pack(pop)

template <> struct RecordLayout<Cerchio> { static_assert(sizeof(Cerchio) == 46); };
