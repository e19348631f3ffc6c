#pragma once

#include "edit/PairRing.h"
#include "edit/extraction/BufferRing.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class Document;
class Measure;
class MultiStaff;

// What every pass of a part extraction shares while it runs: the source and
// the extracted document, the chosen staves, the buffers that pair each
// source object already copied with its copy, and the counters of the page
// and system being filled. One extraction at a time; the state is
// filled by an ExtractionSession and emptied when it ends.
struct ExtractionState {
    Document* source = nullptr;
    Document* extracted = nullptr;
    // The chosen staves of the source's first system, top down: simple
    // staves and custom (multi-line) staves.
    std::vector<MultiStaff*> chosen;

    // Buffers, source object to extracted object.
    BufferRing docStaves;    // DocStaff
    BufferRing staffGroups;  // AllStaff
    BufferRing ottavas;      // Ottava
    BufferRing hairpins;     // Hairpin
    BufferRing slurs;        // Slur
    BufferRing pedals;       // Pedale
    BufferRing trills;       // Trillo
    BufferRing chordSymbols; // ChordSymbol
    BufferRing stems;        // Stem
    BufferRing ties;         // TieValue
    BufferRing tuplets;      // Irregular
    BufferRing endings;      // Endings
    // Source beam (Beam or CrossBeam) with its extracted beam; looked up by
    // either of the two.
    PairRing<BeamPairElem> beams;
    // Each source measure with the part's measure copied from it.
    std::unordered_map<Measure*, Measure*> measures;

    // Layout counters of the range copy.
    int16_t systemsOnPage = 0;
    int16_t measuresInSystem = 0;

    // Empties every buffer and forgets the documents.
    void Reset();
};

// The state of the extraction under way.
ExtractionState& Extraction();
