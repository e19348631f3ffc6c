#pragma once

#include "store/FileResult.h"

#include <vector>

class AllStaff;
class GraphicPort;
class NewMemoryPool;

// Part extraction: the chosen staff groups of a score, over every measure,
// written to a document file of their own. The part is copied object by
// object into a memory pool of its own: the chosen staves with their mixer
// settings, the score's pages and systems with their breaks and geometry,
// its preference records and fonts, and every measure with the symbols,
// texts and music of those staves; what hung on other staves stays behind
// (a slur or tie that reached one of them is not copied half). The first
// systems make room for the names of the staves that stay.
//
// The source document is only read, and the pool that was current before is
// current again afterwards, with the source's settings applied. A cut still
// pending in the clipboard is finished first. The chosen groups are those of
// the source document's first system, in any order. Nothing is written when
// no group of the score is chosen (NoDocument).
SaveResult ExtractParts(GraphicPort* port, NewMemoryPool* sourcePool, const std::vector<AllStaff*>& chosen,
                        const char* path);
