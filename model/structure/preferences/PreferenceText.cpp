/*
 * Makes, replaces, frees and reads the text object behind a record's pointer field, where null
 * stands for no text.
 */
#include "model/structure/preferences/PreferenceText.h"

#include "model/marks/Stringa.h"

Stringa* NewPreferenceText(const char* text) {
    return new Stringa(text);
}

void ReplacePreferenceText(const void* record, PackedField<Stringa*> field, const char* text) {
    MemoryManager::Touch(record);
    // The held text goes before the new copy is made, so text must not point into it.
    DeletePreferenceText(record, field);
    field.Set(NewPreferenceText(text));
}

void DeletePreferenceText(const void* record, PackedField<Stringa*> field) {
    Stringa* held = field.Get();
    if (!held) return;
    held->Clear();
    delete held;
    SetFieldAt<Stringa*>(record, field.Address(), nullptr);
}

std::string_view PreferenceTextOf(const Stringa* field) {
    return field ? field->Text() : std::string_view();
}
