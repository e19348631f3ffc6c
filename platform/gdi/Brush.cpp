/*
 * Holds one shared object per stock brush, made on first use.
 */
#include "platform/gdi/Brush.h"

namespace gdi {

const Brush& Brush::StockBlack() {
    static const Brush brush(false, kBlack);
    return brush;
}

const Brush& Brush::StockWhite() {
    static const Brush brush(false, kWhite);
    return brush;
}

const Brush& Brush::StockHollow() {
    static const Brush brush(true, kBlack);
    return brush;
}

// Compares addresses, so a copy of a stock brush is not stock.
bool Brush::IsStock() const {
    return this == &StockBlack() || this == &StockWhite() || this == &StockHollow();
}

} // namespace gdi
