#pragma once

#include "model/structure/coordinates/ZunaCrd.h"
#include "model/structure/document/ScoreClasses.h"

// Coordinate of a document: the top level of every path.
class DocCrd : public ZunaCrd {
public:
    explicit DocCrd(Document* document);
    DocCrd(const DocCrd& other);
    DocCrd operator=(const DocCrd& other);

    operator Document*() const { return document; }
    Document* SetDocument(Document* value) { return document = value; }

    Document* document;

protected:
    void AssignLevels(const DocCrd& other) { document = other.document; }
};
