/*
 * Stores the document pointer; copies and assignments point to the same document.
 */
#include "model/structure/coordinates/DocCrd.h"

DocCrd::DocCrd(Document* document) : document(document) {}

DocCrd::DocCrd(const DocCrd& other) : DocCrd(other.document) {}

DocCrd DocCrd::operator=(const DocCrd& other) {
    AssignLevels(other);
    return *this;
}
