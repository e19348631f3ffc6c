#pragma once

#include "platform/gdi/GdiTypes.h"

namespace gdi {

// A brush: how shapes and regions are filled, with one colour or not at all.
class Brush {
public:
    static Brush Solid(Color color) { return Brush(false, color); }

    // The stock brushes: never deleted, shared by every device context.
    static const Brush& StockBlack();
    static const Brush& StockWhite();
    static const Brush& StockHollow();

    bool IsStock() const;

    bool IsHollow() const { return _hollow; }
    Color GetColor() const { return _color; }

    Brush(bool hollow, Color color) : _hollow(hollow), _color(color) {}

private:
    bool _hollow;
    Color _color;
};

} // namespace gdi
