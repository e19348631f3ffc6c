#pragma once

#include "dialogs/commands/DRimuoviPentagramma.h"
#include "display/DialogWindow.h"

#include <vector>

// The facade of "Suppression de portées": the remove-staves command takes the
// queue of staff groups to remove.
class RimuoviPentagramma : public DialogWindow, public DRimuoviPentagramma {
public:
    explicit RimuoviPentagramma(Document* document, QWidget* parent = nullptr)
        : DRimuoviPentagramma(document, parent) {}

    const std::vector<AllStaff*>& GetRemovalQueue() const { return _queued; }
};
