#pragma once

// A font object of the drawing port: a face that text can be drawn in.
class WFont {
public:
    virtual ~WFont() = default;
};
