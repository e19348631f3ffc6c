#pragma once

#include <functional>

// The character keys of the score view: the space bar starts and stops
// playback, "1" to "8" choose a note value of the notes palette, "A" the
// arrow, "E" the eraser, "P" the insertion mode, "S", "F" and "N" the sharp,
// flat and natural, "R" swaps the palette's note value and its rest, and
// Escape drops the points that a tool of several clicks has collected.
// Letters act alike in both cases. While the score plays only the space bar
// acts; without a score window nothing does. The score itself is not touched.
class ScoreViewKeys {
public:
    static void Press(char character);

    // Starting and stopping playback belong to the playback layer, which
    // installs them at start-up: start with the current window's document,
    // and stop; the play flags are kept here. Without them the space bar
    // only chooses the arrow.
    struct Playback {
        std::function<void()> start;
        std::function<void()> stop;
    };
    static void InstallPlayback(Playback playback);

    // The notes palette's items the keys choose.
    static constexpr int kFirstNoteItem = 3; // the whole note, key "1"
    static constexpr int kLastRestItem = 18; // the 128th rest
    static constexpr int kQuarterNoteItem = 7;
    static constexpr int kSharpItem = 23;
    static constexpr int kFlatItem = 24;
    static constexpr int kNaturalItem = 26;
    // "R": a note's rest, a rest's note, the quarter note for anything else.
    static int SwappedItem(int item);
};
