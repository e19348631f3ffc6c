#pragma once

#include "dialogs/commands/DSettaggiPentagramma.h"
#include "display/DialogWindow.h"

// The facade of "Configurations des portées"; it has no getters, since its
// buttons change the score while it runs.
class SettaggiPentagramma : public DialogWindow, public DSettaggiPentagramma {
public:
    SettaggiPentagramma(Document* document, WindowZuna* window, QWidget* parent = nullptr)
        : DSettaggiPentagramma(document, window, parent) {}
};
