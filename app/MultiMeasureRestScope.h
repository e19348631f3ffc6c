#pragma once

#include <functional>

class Document;
class GraphicPort;
class WindowSheet;

// The scope of a measure command that addresses measures by number: the
// document's multi-measure rests are expanded into the measures they stand
// for at its start and rebuilt at its end, inside the command's edit step.
// The expansion and the rebuilding are installed by the multi-measure rest
// operations; until they are, the scope changes nothing and the command works
// on the measures as they stand (a multi-measure rest answers to every
// number it stands for).
class MultiMeasureRestScope {
public:
    using Operation = std::function<void(GraphicPort*, WindowSheet*, Document*)>;
    static void Install(Operation expand, Operation restore);
    static bool Installed();

    MultiMeasureRestScope(GraphicPort* port, WindowSheet* sheet, Document* document);
    ~MultiMeasureRestScope();
    MultiMeasureRestScope(const MultiMeasureRestScope&) = delete;
    MultiMeasureRestScope& operator=(const MultiMeasureRestScope&) = delete;

private:
    GraphicPort* _port;
    WindowSheet* _sheet;
    Document* _document;
};
