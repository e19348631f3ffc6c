#pragma once

#include "dialogs/options/DNumeriBattuta.h"
#include "display/DialogWindow.h"

#include <cstdint>
#include <string>

// The facade of "Numéros de mesure", read by the bar-number command after OK.
class NumeriBattuta : public DialogWindow, public DNumeriBattuta {
public:
    explicit NumeriBattuta(Document* document, QWidget* parent = nullptr)
        : DNumeriBattuta(document, parent) {}

    // 4 every n measures, 5 each system, 6 none.
    int GetMode() const { return _mode; }
    int16_t GetFrequency() const { return int16_t(_frequency); }
    int16_t GetNumberingStart() const { return int16_t(_startMeasure); }
    bool IsFromFirstMeasure() const { return _startChoice == kStartFromFirst; }
    // 35 from a measure, 36 from the first, or the choice stored while neither was clicked.
    int16_t GetStartChoice() const { return _startChoice; }
    int16_t GetFirstNumber() const { return int16_t(_firstNumber); }
    // 1 none, 2 circle, 3 box.
    int GetFrame() const { return _frame; }
    int32_t GetDistance() const { return _distance; }
    int32_t GetHorizontalPosition() const { return _offset; }
    std::string GetFontName() const { return _font.FontName(); }
    int16_t GetSize() const { return _font.Size(); }
    int16_t GetStyle() const { return _font.Style(); }
};
