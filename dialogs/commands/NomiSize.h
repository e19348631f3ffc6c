/*
 * Wraps the staff attributes dialog as a program window and hands out the dialog's own members
 * unchanged. It holds no state itself, so a getter gives whatever the base class has at the time
 * of the call.
 */
#pragma once

#include "dialogs/commands/DNomiSize.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Attributs de portée", read by the staff attributes command
// through its getters.
class NomiSize : public DialogWindow, public DNomiSize {
public:
    NomiSize(Document* document, AllStaff* group, Staff* firstStaff, bool preview, QWidget* parent = nullptr)
        : DNomiSize(document, group, firstStaff, preview, parent) {}
    NomiSize(const NomiSizeValues& values, bool preview, QWidget* parent = nullptr)
        : DNomiSize(values, preview, parent) {}

    int32_t GetStaffSize() const { return _size; }
    int32_t GetDistance() const { return _distance; }
    int16_t IsSameSize() const { return _sameSize; }
    int16_t IsSameDistance() const { return _sameDistance; }
    bool IsPreview() const { return _preview; }
};
