#pragma once

#include <vector>

class Document;
class Page;

// Small services of the page operations.

// Every page of the document in order, taken before a walk that may unlink
// or destroy some of them.
std::vector<Page*> DocumentPages(Document* document);
// The four margins of `from` given to `to`.
void CopyPageMargins(Page* to, const Page* from);
