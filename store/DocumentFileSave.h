#pragma once

#include "store/FileResult.h"

class ObjectFile;

// Writes the current pool as a document file: the objects and raw blocks that
// its root document reaches, packed (see PoolWriter). Objects that the editor
// keeps in the pool without a way to them from the document, such as what a
// pending cut took out of the score for a paste, are no part of the file.
SaveResult SaveDocumentFile(ObjectFile& file);
