#pragma once

#include <vector>

class Document;
class Page;
class System;

// Small services of the page operations.

// Every page of the document in order, taken before a walk that may unlink
// or destroy some of them.
std::vector<Page*> DocumentPages(Document* document);
// Every system of the document, page by page, taken before a walk that may
// move or destroy some of them.
std::vector<System*> DocumentSystems(Document* document);
// The four margins of `from` given to `to`.
void CopyPageMargins(Page* to, const Page* from);
