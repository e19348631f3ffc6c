#pragma once

#include "platform/gdi/GdiTypes.h"

namespace gdi {

// A pen: how lines and outlines are stroked. A geometric pen has a width in
// device pixels and end caps; a cosmetic pen is always one pixel wide and may
// be dashed. Lines of one-pixel pens leave out their end pixel.
class Pen {
public:
    enum class Style { Solid, Dash, DashDot, Null };
    enum class Cap { Flat, Square, Round };

    static Pen Geometric(Color color, int width, Cap cap) {
        return Pen(Style::Solid, cap, true, width, color);
    }
    static Pen Cosmetic(Color color, Style style) { return Pen(style, Cap::Flat, false, 1, color); }

    // The stock pens: never deleted, shared by every device context.
    static const Pen& StockBlack();
    static const Pen& StockWhite();
    static const Pen& StockNull();

    bool IsStock() const;

    Style GetStyle() const { return _style; }
    Cap GetCap() const { return _cap; }
    bool IsGeometric() const { return _geometric; }
    int Width() const { return _width; }
    Color GetColor() const { return _color; }
    // True when the stroke is drawn as a one-pixel line on pixel coordinates.
    bool IsThin() const { return !_geometric || _width <= 1; }

    Pen(Style style, Cap cap, bool geometric, int width, Color color)
        : _style(style), _cap(cap), _geometric(geometric), _width(width < 0 ? 0 : width), _color(color) {}

private:
    Style _style;
    Cap _cap;
    bool _geometric;
    int _width;
    Color _color;
};

} // namespace gdi
