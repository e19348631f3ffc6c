#pragma once

class Irregular;
class WindowZuna;

// After a drag moved a note or rest of a tuplet: when the window shows a
// handle set for the tuplet, the set is dropped and the tuplet handles of the
// page are shown again, so that the set stands at the bracket's new place.
void RebuildTupletHandles(WindowZuna* window, Irregular* tuplet);
