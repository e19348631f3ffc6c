#pragma once

#include "dialogs/commands/DAggiungiPentagrammo.h"
#include "display/DialogWindow.h"

#include <vector>

// The facade of "Ajout de portées": the add-staves command takes the
// requests, in the order of the clicks.
class AggiungiPentagramma : public DialogWindow, public DAggiungiPentagrammo {
public:
    explicit AggiungiPentagramma(Document* document, QWidget* parent = nullptr)
        : DAggiungiPentagrammo(document, parent) {}

    const std::vector<StaffRequest>& GetRequests() const { return _requests; }
};
