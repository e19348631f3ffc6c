#include "edit/structure/ConnectionPreferences.h"

#include "model/structure/preferences/ConnectionPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"

bool SetConnectionPref(Document* document, int32_t bracketSpacing, int32_t braceSpacing,
                       int32_t bracketThickness) {
    // A document read from a file may lack the record: it is then left as it is.
    auto* record = document ? dynamic_cast<ConnectionPref*>(DocumentPreferencesRel::FindPreferences(
                                  document, ConnectionPref::Record.Name()))
                            : nullptr;
    if (!record) return false;
    // A value stored again unchanged touches nothing, so a step that changes
    // none of them leaves the edit before it to Undo.
    record->SetBracketSpacing(bracketSpacing);
    record->SetBraceSpacing(braceSpacing);
    record->SetBracketThickness(bracketThickness);
    // The record keeps the values for the document; applying it changes nothing else.
    record->Apply();
    return true;
}
