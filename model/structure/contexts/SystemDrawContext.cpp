/*
 * Compares system and document, not page, to decide whether the context is renewed. A null page
 * counts as having no document.
 */
#include "model/structure/contexts/SystemDrawContext.h"

#include "model/structure/relations/DocumentPageRel.h"

void SystemDrawContext::Update(System* newSystem, Page* newPage) {
    Document* newDocument = newPage ? DocumentPageRel::GetDocument(newPage) : nullptr;
    if (newSystem == system && newDocument == document) return;
    system = newSystem;
    page = newPage;
    document = newDocument;
}
