#pragma once

#include "dialogs/commands/DZoom.h"
#include "display/DialogWindow.h"

#include <cstdint>

// The facade of "Régler le zoom", read by the custom-zoom command.
class ZoomCustom : public DialogWindow, public DZoom {
public:
    explicit ZoomCustom(int zoom, QWidget* parent = nullptr) : DZoom(zoom, parent) {}

    int32_t GetZoom() const { return _zoom; }
};
