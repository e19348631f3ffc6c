/*
 * Fetches page preferences through an installed function, so this code needs no knowledge of the
 * record.
 */
#include "model/structure/PagePrefValues.h"

#include "store/AssertFailed.h"

namespace {
PagePrefValues::Reader gReader = nullptr;
}

void PagePrefValues::SetReader(Reader reader) {
    gReader = reader;
}

PagePrefValues PagePrefValues::Of(Document* document) {
    // Checked first because calling a null function pointer is undefined.
    Check(gReader != nullptr, "PagePrefValues::reader", "PagePrefValues", 16);
    return gReader(document);
}
