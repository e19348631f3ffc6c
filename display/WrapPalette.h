#pragma once

#include "display/Palette.h"

#include <cstdint>

// The base of the palette facades. Every palette facade answers the two
// notifications below; a facade that forgets to answer Refresh is a program
// fault and ends the program when it is first refreshed. The palettes show
// their state through the framework's update of their buttons, so the facades
// built so far answer both with nothing.
class WrapPalette : public Palette {
public:
    ~WrapPalette() override = default;

    // A notification a facade may answer; nothing by default.
    virtual void Notify(int32_t) {}
    // A notification every facade must answer.
    virtual void Refresh(int32_t value);
};
