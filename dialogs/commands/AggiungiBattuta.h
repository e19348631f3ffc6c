#pragma once

#include "dialogs/commands/DAggiungiBattuta.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Ajout de mesures", read by the add-measures command.
class AggiungiBattuta : public DialogWindow, public DAggiungiBattuta {
public:
    explicit AggiungiBattuta(Document* document, QWidget* parent = nullptr)
        : DAggiungiBattuta(document, parent) {}

    // Whether the measures go before the reference measure ("avant").
    bool IsBefore() const { return _before; }
    int16_t GetCount() const { return _count; }
    // The number of the reference measure.
    int16_t GetMeasure() const { return _measure; }
};
