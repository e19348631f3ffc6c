#pragma once

// A music-font symbol of a test whose drawing is logged and whose bounds are
// (0, -unit, unit / 2, 0): half as wide as the unit it is measured at. Made in
// the current pool (New<FakeSymbol>()).
#include "model/marks/FontSymbol.h"

#include <string>
#include <vector>

class FakeSymbol : public FontSymbol {
public:
    FakeSymbol() : FontSymbol("fake") {}
    explicit FakeSymbol(RestoreTag tag) : FontSymbol(tag) {}

    void Draw(GraphicPort*, int x, int y, int unit, int percentage, char alignment) override {
        drawn.push_back("Symbol(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(unit) +
                        "," + std::to_string(percentage) + "," + alignment + ")");
    }
    void GetBounds(Rect& out, GraphicPort*, int unit, int) override { out = Rect{0, -unit, unit / 2, 0}; }
    void GetPoint(Point& out, GraphicPort*, int, int, int, int) override { out = Point{0, 0}; }

    static inline std::vector<std::string> drawn;
};
