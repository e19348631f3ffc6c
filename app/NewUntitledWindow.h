#pragma once

#include <QString>

class NewMemoryPool;
class WindowZuna;

// Makes a new untitled score window from a document prepared in a preview
// window and built in its own pool (the new-document wizard's): the window
// takes the document, its page and the pool, the preview goes, and the
// window shows the document at the default zoom with the tool bar's lists
// filled. The first untitled window since the start is "Sans titre", the
// next ones "Sans titre 1", "Sans titre 2" and so on. Returns the new window,
// null when no window could be made (the preview and pool are then left as they were).
// With a title, the window takes it instead of the next untitled name (an
// imported score is named after its file, and still has no path to save to).
WindowZuna* NewUntitledWindow(WindowZuna* preview, NewMemoryPool* pool, const QString& title = QString());

// The untitled windows are counted from the start of the program: its
// application object calls this when it starts.
void ResetUntitledWindowCount();
