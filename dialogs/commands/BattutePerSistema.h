#pragma once

#include "dialogs/commands/DBattutePerSistema.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Nb. de mesures par système", read by the measures-per-system
// command through its getters.
class BattutePerSistema : public DialogWindow, public DBattutePerSistema {
public:
    explicit BattutePerSistema(Document* document, QWidget* parent = nullptr)
        : DBattutePerSistema(document, parent) {}

    // True for the systems of the range, false for all systems.
    bool IsRange() const { return _count.Mode() == LayoutCountFields::kModeRange; }
    int16_t GetMeasuresPerSystem() const { return _count.Count(); }
    int16_t GetFromMeasure() const { return _range.From(); }
    int16_t GetToMeasure() const { return _range.To(); }
};
