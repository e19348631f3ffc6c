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
    // 35, 36 or 37 as chosen or stored, any other 34 (the placements the record takes).
    int GetPlacement() const {
        return _placement == kPlacementUnnamed || _placement == kPlacementAboveEach ||
                       _placement == kPlacementHidden
                   ? _placement
                   : kPlacementAboveFirst;
    }
    // As chosen, or as stored (38, 39 or another value) when left alone.
    int16_t GetTimeReference() const { return _reference; }
    // 1 to 8; none reads the quarter note (4); the value stored is kept when
    // the user chose no other.
    int16_t GetNoteValue() const {
        if (_noteValue == _storedNoteValue) return _noteValue;
        return _noteValue >= 1 && _noteValue <= 8 ? _noteValue : int16_t(4);
    }
    // The dots as the record stores them: the number of dots of the button
    // pressed, 0 to 4; the value stored, in either form, when the user chose
    // no other button.
    int16_t GetDots() const {
        if (TimeMeasurePref::DotCountOf(_dotCode) == TimeMeasurePref::DotCountOf(_storedDots))
            return _storedDots;
        return TimeMeasurePref::DotCountOf(_dotCode);
    }
    int32_t GetTupletNumerator() const { return _tupletNumerator; }
    int32_t GetTupletDenominator() const { return _tupletDenominator; }
    int32_t GetDistance() const { return _distance; }
    int32_t GetHorizontalPosition() const { return _horizontal; }
};
