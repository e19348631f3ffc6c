#pragma once

#include "dialogs/options/DOpzioniGruppiIrregolari.h"
#include "display/DialogWindow.h"

#include <cstdint>
#include <string>

class WindowZuna;

// The facade of "Configuration des tuplets", read by the tuplet-options command.
class OpzioniGruppiIrregolari : public DialogWindow, public DOpzioniGruppiIrregolari {
public:
    OpzioniGruppiIrregolari(Document* document, WindowZuna* window, QWidget* parent = nullptr)
        : DOpzioniGruppiIrregolari(document, parent) {
        (void)window;
    }

    // The face chosen (Windows-1252); the record's when its list was left as shown.
    std::string GetFontName() const { return ChosenFont().face; }
    // 0 normal, 1 bold, 2 italic; the record's when its list was left as shown.
    int16_t GetFontStyle() const { return ChosenFont().style; }
    // 21 times the points; the record's when its list was left as shown.
    int16_t GetFontSize() const { return ChosenFont().size; }
    // The appearance code (15 .. 18, 21 .. 26), 0 when none was shown or chosen.
    int16_t GetAppearance() const { return _appearance; }
    // 19 plain, 20 on the last note, 0 when none was shown or chosen.
    int16_t GetHook() const { return _hook; }
    int32_t GetVerticalOffset() const { return _offsets[kVerticalOffset]; }
    int32_t GetHorizontalOffset() const { return _offsets[kHorizontalOffset]; }
};
