#pragma once

// A region of the drawing port, as the drawing code holds it. Only the port
// makes, combines and tests regions; each form of port has its own kind.
class WRegion {
public:
    virtual ~WRegion() = default;
};
