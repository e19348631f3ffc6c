#pragma once

class Document;
class GraphicPort;
class Page;
class WindowSheet;

// The context of a page drawing pass: the port to draw on, the document, the
// page being drawn (also the page handed to the sheet's Insert and Remove) and
// the window sheet that receives the objects. Set together before any pass and
// read by every walker of the passes; it stays as last set. Plain state of the
// drawing thread.
struct PageDrawContext {
    GraphicPort* port = nullptr;
    Document* document = nullptr;
    Page* page = nullptr;
    WindowSheet* sheet = nullptr;

    static PageDrawContext& Current();
};

// Stores the four values and opens a pass: the drawn-spanner sets are emptied.
// The score window calls it before a full redraw, a paint and an update; code
// that re-files objects outside the window's own redraws calls it too.
void SetDrawContext(GraphicPort* port, Document* document, Page* page, WindowSheet* sheet);
