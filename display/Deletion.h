#pragma once

#include "display/WindowCommand.h"

// The record that an object left a cell of the window sheet during an edit step.
class Deletion : public WindowCommand {
public:
    explicit Deletion(const SheetEntry& entry) : WindowCommand(entry) {}
    ~Deletion() override;
};
