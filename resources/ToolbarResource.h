#pragma once

#include <vector>

// A tool bar as the program's resources describe it: its buttons by position,
// each a command id, 0 for a separator. Bar 128 is the main toolbar, whose
// positions 0, 18 and 28 are placeholders that become its zoom, voice and page
// boxes; bars 326 to 346 are the floating palettes ("Général", "Notes",
// "Dynamiques", "Articulations", "Clés", "Texte", "Symbols 1" to "Symbols 3").
class ToolbarResource {
public:
    ToolbarResource(int id, std::vector<int> buttons) : _id(id), _buttons(std::move(buttons)) {}

    // The tool bar with this resource id, or null when the resources hold none.
    static const ToolbarResource* Find(int id);
    // Every tool bar of the resources: the main toolbar, then the palettes.
    static const std::vector<ToolbarResource>& All();

    int Id() const { return _id; }
    const std::vector<int>& Buttons() const { return _buttons; }
    // The position of a command's button, -1 when the bar has none.
    int PositionOf(int command) const;

private:
    int _id;
    std::vector<int> _buttons;
};
