#pragma once

#include "port/GraphicPort.h"

// An off-screen copy of part of a page, itself a port that can be drawn on.
class Pixmap : public GraphicPort {
public:
    using GraphicPort::GraphicPort;
};
