#pragma once

class CompositeObj;
class Document;
class GraphicObj;
class WindowSheet;

// Deleting free graphic objects: the object's handles in the current window
// go first, then it is taken out of the sheet (its cells marked for
// repainting), out of its group and its measure staff, and destroyed; a line
// gives its glyph reference back. A group is deleted with all its members,
// nested groups and their members included, the groups themselves too. The
// sheet may be null (an object not shown).
void DeleteGraphicObject(WindowSheet* sheet, Document* document, GraphicObj* object);
void DeleteCompositeObj(WindowSheet* sheet, Document* document, CompositeObj* group);

// The Delete key's part for graphic objects: the graphic code installs the
// deletion of the selected graphic objects (those of the marked area and
// those whose handles are selected) at start-up; EditClear runs it first.
class WindowZuna;
using SelectedGraphicsDeletion = void (*)(WindowZuna* window);
void InstallSelectedGraphicsDeletion(SelectedGraphicsDeletion deletion);
void DeleteSelectedGraphics(WindowZuna* window);
