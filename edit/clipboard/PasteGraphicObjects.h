#pragma once

class MeasureStaffCrd;
class WindowSheet;
struct PasteContext;

// The free graphic objects of the clipboard. A cut takes them (a group with
// all its members, at every level) out of the sheet and out of their measure
// staves, each remembering the measure staff it hung on; the paste maps every
// object, and every member of a group, from its own measure staff to the
// target's, makes a copy there (a line holds its own glyph reference in the
// target document) and files it when its page is shown; a pasted group holds
// the copies of the members that found a place. The end of the cut destroys
// the originals.
void DetachCutGraphicObjects(WindowSheet* sheet);
void PasteGraphicObjects(PasteContext& context, const MeasureStaffCrd& target);
class Document;
void DeleteCutGraphicObjects(WindowSheet* sheet, Document* document);
