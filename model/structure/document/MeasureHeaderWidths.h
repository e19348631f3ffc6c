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

    // While one lives, the header of a measure is measured once per port and
    // line space and then remembered: its holder changes no header (no clef,
    // key or time signature at a measure's start, no glyph of theirs, no
    // barline, no measure deleted) while it holds. Writing the notes of a
    // long score asks for the same headers again for every stem. Builds with
    // debug checks measure again at every remembered answer and fail when
    // the two differ.
    class Held {
    public:
        Held();
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
    };
};
