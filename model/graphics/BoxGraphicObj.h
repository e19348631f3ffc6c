#pragma once

#include "model/graphics/GraphicObj.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The common part of the graphic objects drawn in a box given by two stored
// corners (rectangles and ellipses): the corners x1, y1, x2, y2 at 30 to 45,
// not kept ordered (a handle drag may cross them). A point never hits such an
// object: it is edited through its handles and its group.
class BoxGraphicObj : public GraphicObj {
public:
    ~BoxGraphicObj() override = default;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    void DrawInContext(GraphicPort* port) override;

    bool HasPoints() const override { return true; }
    Point GetFirst() const override { return GetCorner1(); }
    Point GetSecond() const override { return GetCorner2(); }
    void SetFirst(Point p) override { SetCorner1(p.h, p.v); }
    void SetSecond(Point p) override { SetCorner2(p.h, p.v); }

    Point GetCorner1() const { return Point{_x1, _y1}; }
    Point GetCorner2() const { return Point{_x2, _y2}; }
    void SetCorner1(int32_t x, int32_t y);
    void SetCorner2(int32_t x, int32_t y);

protected:
    BoxGraphicObj(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : _x1(x1), _y1(y1), _x2(x2), _y2(y2) {}
    explicit BoxGraphicObj(RestoreTag tag) : GraphicObj(tag) {}
    // The corner positions in the context frame of the geometry given.
    void BoxAt(int32_t measureLeft, int32_t measureWidth, int32_t headerWidth, int32_t reference,
               int32_t lineSpace, Point& a, Point& b) const;

private:
    int32_t _x1; // 30
    int32_t _y1; // 34
    int32_t _x2; // 38
    int32_t _y2; // 42
};

#pragma pack(pop)

static_assert(sizeof(BoxGraphicObj) == 46);
