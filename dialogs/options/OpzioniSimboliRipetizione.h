/*
 * Exposes the two fonts chosen in the repeat dialog, one for endings and one for codas, as name,
 * style and size.
 */
#pragma once

#include "dialogs/options/DOpzioniSimboliRipet.h"
#include "display/DialogWindow.h"

#include <cstdint>
#include <string>

// The facade of "Configuration des répétitions", read by the repeat options
// command after OK.
class OpzioniSimboliRipetizione : public DialogWindow, public DOpzioniSimboliRipet {
public:
    explicit OpzioniSimboliRipetizione(Document* document, QWidget* parent = nullptr)
        : DOpzioniSimboliRipet(document, parent) {}

    // The two groups of getters read separate font objects, so a change to the ending font leaves
    // the coda results alone.
    std::string GetEndingFontName() const { return _endingFont.FontName(); }
    int16_t GetEndingFontStyle() const { return _endingFont.Style(); }
    int16_t GetEndingFontSize() const { return _endingFont.Size(); }
    std::string GetCodaFontName() const { return _codaFont.FontName(); }
    int16_t GetCodaFontStyle() const { return _codaFont.Style(); }
    int16_t GetCodaFontSize() const { return _codaFont.Size(); }
};
