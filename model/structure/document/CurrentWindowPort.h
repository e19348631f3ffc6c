#pragma once

class GraphicPort;

// The drawing port of the current score window, for the model operations that
// lay out symbols while no window hands them a port (the ordered insertion of
// beam markers and tuplet marks). The score window installs where the port
// comes from; asking before that, or while no window is current, is a
// consistency failure.
class CurrentWindowPort {
public:
    using Source = GraphicPort* (*)();

    // A null source removes it.
    static void Install(Source source);
    static GraphicPort* Get();
};
