#pragma once

#include "platform/ui/Document.h"

// The document of the program's one document template. It holds no score of
// its own: the score lives in the memory pool of the score window that its
// view carries, and the document connects the file commands to the score's
// reading and writing. The score window is not part of this build, so no
// command creates a document yet ("Nouveau" and "Ouvrir" wait for it).
class CZunaWinDoc : public ui::Document {
public:
    CZunaWinDoc() = default;
};
