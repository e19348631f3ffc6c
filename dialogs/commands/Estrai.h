#pragma once

#include "dialogs/commands/DEstrai.h"
#include "display/DialogWindow.h"

#include <vector>

// The facade of "Extraction de parties": the extraction command takes the
// staff groups chosen, in list order.
class Estrai : public DialogWindow, public DEstrai {
public:
    explicit Estrai(Document* document, QWidget* parent = nullptr) : DEstrai(document, parent) {}

    const std::vector<AllStaff*>& GetSelectedStaves() const { return _chosen; }
};
