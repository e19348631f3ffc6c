#pragma once

#include <cstdint>
#include <vector>

class GraphicObj;
class WindowZuna;

// The commands on the selected graphic objects of the score window's page:
// the objects that stand alone (not in a group) and whose area meets the
// marked area, and those whose handles are selected. Each runs inside the
// caller's edit step and redraws what it changes.
namespace GraphicCommands {

// What a selected handle of a grouped object stands for.
enum class HandleTarget : uint8_t {
    OutermostGroup, // the group at the top of its nesting: the group commands
    OwnObject,      // the handle's own line, box or group: deletion, the symbol library
};
std::vector<GraphicObj*> CollectSelected(WindowZuna* window,
                                         HandleTarget handles = HandleTarget::OutermostGroup);

// Makes one group of the selected objects, in the measure staff of the first;
// nothing with fewer than one object.
void GroupSelection(WindowZuna* window);
// Every selected group gives its members back (they stay where they are; a
// nested group becomes a group of its own) and is deleted, its handle first.
void UngroupSelection(WindowZuna* window);
// The special kind goes to lines (inside groups too, at every level); the
// thickness and the line type to every line, rectangle and ellipse.
void ApplySpecialLineToSelection(WindowZuna* window, uint8_t kind);
void ApplyLineThicknessToSelection(WindowZuna* window, uint8_t thickness);
void ApplyLineTypeToSelection(WindowZuna* window, uint8_t lineType);

} // namespace GraphicCommands
