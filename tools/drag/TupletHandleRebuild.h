#pragma once

class Irregular;
class VoiceSymbol;
class WindowZuna;

// After a drag moved a note or rest of a tuplet: when the window shows a
// handle set for the tuplet, the set is dropped and the tuplet handles of the
// page are shown again, so that the set stands at the bracket's new place.
void RebuildTupletHandles(WindowZuna* window, Irregular* tuplet);
// The same for every tuplet the moved chord or rest belongs to.
void RebuildTupletHandlesOf(WindowZuna* window, VoiceSymbol* symbol);
