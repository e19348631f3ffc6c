#pragma once

#include "dialogs/options/DOpzioniTempoMetronomo.h"
#include "display/DialogWindow.h"

#include <cstdint>
#include <string>

// The facade of "Configuration des indications métronomiques", read by the
// metronome-mark options command after OK.
class OpzioniTempoMetronomo : public DialogWindow, public DOpzioniTempoMetronomo {
public:
    explicit OpzioniTempoMetronomo(Document* document, QWidget* parent = nullptr)
        : DOpzioniTempoMetronomo(document, parent) {}

    std::string GetNoteFontName() const { return _noteFont.FontName(); }
    int16_t GetNoteFontStyle() const { return _noteFont.Style(); }
    int16_t GetNoteFontSize() const { return _noteFont.Size(); }
    std::string GetDigitFontName() const { return _digitFont.FontName(); }
    int16_t GetDigitFontStyle() const { return _digitFont.Style(); }
    int16_t GetDigitFontSize() const { return _digitFont.Size(); }
    // 36 or 37 as chosen, any other 34 (the placements the record takes).
    int GetPlacement() const {
        return _placement == kPlacementAboveEach || _placement == kPlacementHidden ? _placement
                                                                                   : kPlacementAboveFirst;
    }
    int16_t GetTimeReference() const { return _reference; }
    // 1 to 8; none reads the quarter note (4).
    int16_t GetNoteValue() const { return _noteValue >= 1 && _noteValue <= 8 ? _noteValue : int16_t(4); }
    // The dot button pressed, 106 to 109, as the record keeps it; 0 for none.
    int16_t GetDotCode() const { return _dotCode; }
    int32_t GetTupletNumerator() const { return _tupletNumerator; }
    int32_t GetTupletDenominator() const { return _tupletDenominator; }
    int32_t GetDistance() const { return _distance; }
    int32_t GetHorizontalPosition() const { return _horizontal; }
};
