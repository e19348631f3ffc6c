/*
 * Links preference records to a document and walks them in link order to find one by class name,
 * apply them all or check them all. The lookup depends on records carrying the name of their own
 * kind, which AllPreferencesValid verifies.
 */
#include "model/structure/DocumentPreferencesRel.h"

#include "store/AssertFailed.h"
#include "store/ClassRegistration.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <cstring>

void DocumentPreferencesRel::Link(Document* document, ClassPreferences* record) {
    Check(document != nullptr, "doc", "DocumentPreferencesRel", 6);
    Check(record != nullptr, "cp", "DocumentPreferencesRel", 7);
    AggregationRel::Link(document, record);
}

ClassPreferences* DocumentPreferencesRel::GetPreferences(Document* document, const char* className) {
    Check(document != nullptr, "doc", "DocumentPreferencesRel", 17);
    Check(className != nullptr, "className", "DocumentPreferencesRel", 18);
    Cursor records(Owner::PartOf(document));
    // The first match wins, so a second record with the same name would not be found.
    while (ClassPreferences* record = Member::ObjectOf(records.Next()))
        if (std::strcmp(record->GetClassName(), className) == 0) return record;
    // A kind without a record is a failure, not a null answer.
    Check(false, "cp", "DocumentPreferencesRel", 22);
    return nullptr;
}

void ApplyAllPreferences(Document* document) {
    DocumentPreferencesRel::Cursor records(DocumentPreferencesRel::Owner::PartOf(document));
    // Records are applied in link order, so a later one acts after the effects of an earlier one.
    while (ClassPreferences* record = DocumentPreferencesRel::Member::ObjectOf(records.Next()))
        record->Apply();
}

bool AllPreferencesValid(Document* document) {
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPool();
    DocumentPreferencesRel::Cursor records(DocumentPreferencesRel::Owner::PartOf(document));
    while (ClassPreferences* record = DocumentPreferencesRel::Member::ObjectOf(records.Next())) {
        // The lookup by name relies on each record naming its own kind; the
        // comparison reads no further than the kind's name and its 0.
        ClassRegistration* kind = pool->ClassRecordOf(record);
        const char* name = record->GetClassName();
        // A null kind or name is refused before either is read. For a kind named "Beam" five
        // characters are compared, so "Beams" fails at the fifth.
        if (!kind || !name || std::strncmp(name, kind->Name(), std::strlen(kind->Name()) + 1) != 0)
            return false;
        // A record's own check runs only once its name has matched, and the first failure ends the
        // walk.
        if (!record->IsValid()) return false;
    }
    // A document without records also counts as valid.
    return true;
}
