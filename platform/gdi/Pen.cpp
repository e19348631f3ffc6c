/*
 * Each stock pen is a function-local static built on first call, so its address stays fixed;
 * IsStock compares addresses, and an equal copy is not stock.
 */
#include "platform/gdi/Pen.h"

namespace gdi {

const Pen& Pen::StockBlack() {
    static const Pen pen(Style::Solid, Cap::Round, false, 1, kBlack);
    return pen;
}

const Pen& Pen::StockWhite() {
    static const Pen pen(Style::Solid, Cap::Round, false, 1, kWhite);
    return pen;
}

const Pen& Pen::StockNull() {
    static const Pen pen(Style::Null, Cap::Round, false, 0, kBlack);
    return pen;
}

bool Pen::IsStock() const {
    return this == &StockBlack() || this == &StockWhite() || this == &StockNull();
}

} // namespace gdi
