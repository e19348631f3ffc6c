#pragma once

#include <cstdint>

class CMainFrame;

// The commands of the graphics palette and of the graphic objects: the four
// tool buttons (line, rectangle, ellipse, rounded rectangle) choose the
// graphic tool in insertion mode; the line-type button opens the popup of
// line types at the pointer, and the two buttons beside it the popups of line
// ends and of thicknesses; the popups' items apply their value to the
// selected graphic objects and into their groups; Group and Ungroup; the
// symbol library's dialog (Outils), which keeps the selected object or places
// a kept one. Each change runs on the current page as one undoable edit step.
class GraphicObjectCommands {
public:
    static void Register(CMainFrame& frame);

    // The value a popup command applies (the special kinds of commands 33309
    // and 33310 are 10 and 9: the dotted ends come with the arrow at the
    // second point first).
    static uint8_t SpecialKindOf(int command);
    static uint8_t ThicknessOf(int command);
    static uint8_t LineTypeOf(int command);
};
