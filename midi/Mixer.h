#pragma once

class DMixer;
class WindowZuna;

// The program's one mixer window: open or closed, and when open visible or
// hidden. It always lists the staves of the current score: when another score
// window becomes current, or the staves of its score change, an open mixer is
// made anew (and shown again when it was visible); after an undo or a redo it
// shows the restored values. Closing stores its place ("MixerX", "MixerY"),
// where it opens the next time, at least 50 pixels inside the screen.
class Mixer {
public:
    // Shows the mixer of the window's score, making it first when needed.
    static void Open(WindowZuna* window);
    static void Close();
    // "Retour à la partition": hides an open mixer.
    static void Hide();
    static bool IsOpen();
    static bool IsVisible();
    // The open mixer, null when closed.
    static DMixer* Dialog();
    // The current score window changed (null: none is current).
    static void FollowCurrentWindow(WindowZuna* window);
};
