#pragma once

#include "model/graphics/BoxGraphicObj.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// A free rectangle outline over the music, with square corners or corners
// rounded by 10 units; never filled. Registered as "Quadrato", record of 48
// bytes: the box (corners at 30 to 45), the rounded flag at 46.
class QuadratoObj : public BoxGraphicObj {
    PERSISTENT_OBJECT(QuadratoObj);

public:
    QuadratoObj(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t rounded)
        : BoxGraphicObj(x1, y1, x2, y2), _rounded(rounded), _reserved47(0) {}
    explicit QuadratoObj(RestoreTag tag) : BoxGraphicObj(tag) {}

    // The page bounds as a rectangle region meet the region; false while grouped.
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t reference, int32_t lineSpace) override;
    GraphicObj* CloneIn(GraphicPort* port, Document* document) const override;

    uint8_t IsRounded() const { return _rounded; }

    static constexpr int32_t kCornerOval = 10;

private:
    friend struct RecordLayout<QuadratoObj>;

    uint8_t _rounded;    // 46
    uint8_t _reserved47; // 47: never written
};

#pragma pack(pop)

template <> struct RecordLayout<QuadratoObj> {
    static_assert(sizeof(QuadratoObj) == 48);
    static_assert(offsetof(QuadratoObj, _rounded) == 46);
};
