#pragma once

#include "store/FileResult.h"

#include <vector>

class AllStaff;
class GraphicPort;
class NewMemoryPool;

// Part extraction: the chosen staff groups of a score, over every measure,
// written to a document file of their own. The part keeps the score's
// pages, systems and their breaks, its page and system geometry, its
// preference records, fonts, mixer settings, texts and symbols; the staves
// that were not chosen are gone with what lay on them (notes they gave to
// chords of chosen staves, slurs that touched them), and the first systems
// make room for the names of the staves that stay.
//
// The part is built in a memory pool of its own from an image of the
// source pool taken without changing it, so the source document is left
// byte for byte as it was, and the pool that was current before is current
// again afterwards whatever happens. A cut still pending in the clipboard is
// finished first. The chosen groups are those of the source document's
// first system, in any order; choosing them all copies the whole score.
// Nothing is written when no group of the score is chosen (NoDocument).
SaveResult ExtractParts(GraphicPort* port, NewMemoryPool* sourcePool, const std::vector<AllStaff*>& chosen,
                        const char* path);
