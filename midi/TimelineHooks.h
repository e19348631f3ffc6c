#pragma once

// Installs the sound-event timeline into the editing code at start-up: the
// hooks through which deletion, the clipboard, part extraction, note entry,
// ties, tuplets, dots and the measure commands keep every chord's note-on and
// note-off in step with the notation, and the forgetting of the velocities
// that a rebuild keeps at the end of every edit step. Without it those steps
// do nothing and a note only gets events of its own.
class TimelineHooks {
public:
    static void Install();
};
