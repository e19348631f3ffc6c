#pragma once

#include "display/WindowCommand.h"

// The record that an object entered a cell of the window sheet during an edit step.
class Insertion : public WindowCommand {
public:
    explicit Insertion(const SheetEntry& entry) : WindowCommand(entry) {}
    ~Insertion() override;
};
