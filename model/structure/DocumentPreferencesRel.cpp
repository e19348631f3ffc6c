#include "model/structure/DocumentPreferencesRel.h"

#include "store/AssertFailed.h"

void DocumentPreferencesRel::Link(Document* document, ClassPreferences* record) {
    Check(document != nullptr, "doc", "DocumentPreferencesRel", 6);
    Check(record != nullptr, "cp", "DocumentPreferencesRel", 7);
    AggregationRel::Link(document, record);
}
