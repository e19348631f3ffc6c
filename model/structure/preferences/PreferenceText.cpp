#include "model/structure/preferences/PreferenceText.h"

#include "model/marks/Stringa.h"

Stringa* NewPreferenceText(const char* text) {
    return new Stringa(text);
}

void ReplacePreferenceText(const void* record, Stringa*& field, const char* text) {
    MemoryManager::Touch(record);
    DeletePreferenceText(record, field);
    field = NewPreferenceText(text);
}

void DeletePreferenceText(const void* record, Stringa*& field) {
    if (!field) return;
    field->Clear();
    delete field;
    ClearPointer(record, field);
}

std::string_view PreferenceTextOf(const Stringa* field) {
    return field ? field->Text() : std::string_view();
}
