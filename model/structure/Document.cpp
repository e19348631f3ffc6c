/*
 * Sets the initial page size, 17850 high and 12180 wide, shared by all documents.
 */
#include "model/structure/Document.h"

int32_t Document::_pageHeight = 17850;
int32_t Document::_pageWidth = 12180;

Document::~Document() = default;
