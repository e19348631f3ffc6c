#pragma once

#include "edit/PairRing.h"

#include <cstdint>
#include <utility>
#include <vector>

class DocStaff;
class Document;
class GraphicPort;
class Measure;
class System;
class VoiceSymbol;
class WindowSheet;
class WindowZuna;

// What a paste reads of the clipboard besides its lists: the document the
// lists name, whether they hold a pending cut, the first copied document
// staff and measure to which the copied material is measured, and whether it
// lies on several staves.
struct PasteSource {
    Document* document = nullptr;
    bool pendingCut = false;
    DocStaff* firstDocStaff = nullptr;
    Measure* firstMeasure = nullptr;
    bool severalStaves = false;
};

// The working state of one paste, from its start to its end: where it goes,
// which voice the toolbar chose, and the flags the passes share.
struct PasteContext {
    GraphicPort* port = nullptr;
    WindowZuna* window = nullptr; // the target window; null when none shows the score
    WindowSheet* sheet = nullptr; // its sheet; null when none
    PasteSource source;
    Document* target = nullptr;
    int16_t voice = 1;
    bool allVoices = true;
    bool clefShift = false;
    // Beams pasted before an overflow into the next measure: no later symbol
    // joins them, but they are still put in order and checked at the end.
    std::vector<BeamPairElem*> closedBeams;
    // Set by the mapping of any copied object (MapPasteTarget) whose staff
    // would fall below the target's last staff: the caret stands too low for
    // every staff copied, and the paste, which would lose that object, is
    // refused whole, whatever kind of object it is.
    bool staffPastLast = false;
    // The systems that took pasted syllables: their verses are given room.
    std::vector<System*> sungSystems;
    // Each pasted chord and rest with the place its original stood at in the
    // copied measure (thousandths of its usable width).
    std::vector<std::pair<VoiceSymbol*, int32_t>> copiedPlaces;
};
