#pragma once

class Document;
class GraphicPort;

// The command layer's placing of the first system of every page anew, before
// a command deals systems onto pages again: each first system spans its
// page's usable width without indent (PlaceFirstSystems). A null document is
// a fault of the caller ("doc").
void RelayoutFirstSystems(GraphicPort* port, Document* document);
