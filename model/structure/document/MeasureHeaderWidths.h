#pragma once

#include <cstdint>

class GraphicPort;
class Measure;

// The widths of the block at the start of a measure, computed by the layout of
// the editing operations, which installs them: the block of clef, key
// signature and time signature (the widest over the measure's staves, gaps
// included), and the clef and key signature alone (where a time signature
// starts), both with the glyphs measured at the given line space and scale
// 100. Asking before they are installed is a consistency failure.
struct MeasureHeaderWidths {
    using Width = int32_t (*)(GraphicPort* port, Measure* measure, int32_t lineSpace);
    Width header = nullptr;
    Width clefAndKey = nullptr;

    // Installs both (null members remove them).
    static void Install(const MeasureHeaderWidths& widths);
    static int32_t Header(GraphicPort* port, Measure* measure, int32_t lineSpace);
    static int32_t ClefAndKey(GraphicPort* port, Measure* measure, int32_t lineSpace);
    // Whether the header width is installed (drawing without the layout, as
    // some tests do, has no header to leave room after).
    static bool HasHeader();

    // While one lives, each header width asked is measured once per port,
    // measure and line space and then kept: a page's drawing asks for its
    // measure's header at every symbol it draws, and nothing changes the
    // score while a page is drawn. Passes may nest; the widths are dropped
    // when the outermost ends.
    class DrawingPass {
    public:
        DrawingPass();
        ~DrawingPass();
        DrawingPass(const DrawingPass&) = delete;
        DrawingPass& operator=(const DrawingPass&) = delete;
    };
};
