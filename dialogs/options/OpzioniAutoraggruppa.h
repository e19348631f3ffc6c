/*
 * Names the five grouping codes of the automatic-beaming dialog, one getter for each kind of
 * metre.
 */
#pragma once

#include "dialogs/options/DOpzioniAutoraggruppa.h"
#include "display/DialogWindow.h"

#include <cstdint>

class WindowZuna;

// The facade of "Configuration des barres automatiques": the five grouping
// codes the dialog ends with.
class OpzioniAutoraggruppa : public DialogWindow, public DOpzioniAutoraggruppa {
public:
    OpzioniAutoraggruppa(Document* document, WindowZuna* window, QWidget* parent = nullptr)
        : DOpzioniAutoraggruppa(document, parent) {
        (void)window;
    }

    // The five getters differ in the index they pass to GetGrouping, so the code is looked up at
    // the time of the call and no copy is kept here.
    int16_t GetBinaryGrouping() const { return GetGrouping(kBinary); }
    int16_t GetTernaryGrouping() const { return GetGrouping(kTernary); }
    int16_t GetCompoundGrouping() const { return GetGrouping(kCompound); }
    int16_t GetFiveEightGrouping() const { return GetGrouping(kFiveEight); }
    int16_t GetSevenEightGrouping() const { return GetGrouping(kSevenEight); }
};
