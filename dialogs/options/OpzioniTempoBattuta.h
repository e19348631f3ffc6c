#pragma once

#include "dialogs/options/DOpzioniTempoBattuta.h"
#include "display/DialogWindow.h"

#include <cstdint>
#include <string>

// The facade of "Configuration des indications de mesure", read by the
// time-signature options command after OK.
class OpzioniTempoBattuta : public DialogWindow, public DOpzioniTempoBattuta {
public:
    explicit OpzioniTempoBattuta(Document* document, QWidget* parent = nullptr)
        : DOpzioniTempoBattuta(document, parent) {}

    std::string GetFontName() const { return _font.FontName(); }
    int16_t GetFontStyle() const { return _font.Style(); }
    int16_t GetFontSize() const { return _font.Size(); }
    // 1 to 4 (3, stored before and without a button, is kept; any other value reads 1).
    int GetPlacement() const { return _placement >= 1 && _placement <= 4 ? _placement : 1; }
    // 5 to 10 (any other reads 5).
    int GetFormat() const { return _format >= 5 && _format <= 10 ? _format : 5; }
    int16_t GetHidden() const { return int16_t(_hidden); }
    int32_t GetNumeratorOffset() const { return _numeratorOffset; }
    int32_t GetDenominatorOffset() const { return _denominatorOffset; }
};
