#pragma once

#include <cstdint>
#include <vector>

class DocStaff;
class Document;
class Selection;
class GraphicPort;
class WindowSheet;

// The builders that the editing commands ask for the objects of the selection
// area: the region that the selection tool highlights on the port of the
// score window (GraphicPort::GetSelection, device pixels). Without an area
// nothing is selected.
//
// The first builder of a command collects the objects drawn in the area from
// the window sheet into the drawn-object cache (DrawnObjectCache); the later
// builders of the same command read the cache, which the command empties
// (FlushPendingRedraws) once it has changed the score.

// The stems of the chords drawn in the area, one element each holding the
// Stem*, in the sheet's order: only chords of the document staff (every staff
// when null) and of the voice (every voice when the tool bar shows them all).
// A chord's stem is the stem of its first note.
Selection SelectStems(GraphicPort* port, WindowSheet* sheet, DocStaff* docStaff, int16_t voice);
// Every document staff of the document, in order.
std::vector<DocStaff*> SelectAllDocStaves(Document* document);
// The document staves of the chords and rests drawn in the area, in the
// document's order; empty without an area.
std::vector<DocStaff*> SelectRegionDocStaves(GraphicPort* port, WindowSheet* sheet, Document* document);
