/*
 * Keeps one context for the whole program and overwrites all four fields together, so that no pass
 * mixes values of two windows.
 */
#include "display/PageDrawContext.h"

#include "display/DrawnSpannerSets.h"

PageDrawContext& PageDrawContext::Current() {
    static PageDrawContext context;
    return context;
}

void SetDrawContext(GraphicPort* port, Document* document, Page* page, WindowSheet* sheet) {
    PageDrawContext& context = PageDrawContext::Current();
    context.port = port;
    context.document = document;
    context.page = page;
    context.sheet = sheet;
    ClearMarkSets();
}
