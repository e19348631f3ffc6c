#pragma once

#include "model/marks/Stringa.h"
#include "store/DoubleAggregation.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct BoundedField;
class ZunaFont;

#pragma pack(push, 2)

// The base of the named preference records of a document: the remembered
// choices of the dialogs and the drawing values of the score, one record of
// each kind per document, found by class name (DocumentPreferencesRel). Apply
// copies a record into the program-wide variables that the drawing and editing
// code read; it changes no pool object and can run any number of times. The
// kinds add their fields from offset 24; every setter touches the record before
// it stores and does not apply it. Record of 24 bytes, virtual-table word at 0.
//
// The link part at 4 ranks the record in its document's list. Each kind
// derives from this base exactly once, so the part is held as a plain member
// at 4 rather than as a shared base: the bytes are the same.
class ClassPreferences {
public:
    explicit ClassPreferences(RestoreTag) {}
    // Unlinked before: frees the copy of the class name and releases the links.
    virtual ~ClassPreferences();

    // Copies the record's values into the program-wide variables; nothing in
    // the base and in the kinds that their users read directly.
    virtual void Apply() {}
    // The fields of the kind that a loaded document is checked against, each
    // with the values its record table lists (BoundedField); none in the base.
    virtual std::span<const BoundedField> BoundedFields() const { return {}; }
    // After a load: true when every bounded field holds one of its values, so
    // that the program's drawing and editing accept the record (no step of 0
    // to divide by, no kind out of range).
    bool IsValid() const;

    // The kind's registration name, as the record stores it.
    const char* GetClassName() const { return _className._text; }

    BotT<ClassPreferences, 4, 3> _document; // 4: member: document (DocumentPreferencesRel)
    Stringa _className;                     // 16: the kind's registration name
    uint8_t _reserved20[4];                 // 20: written and read by nothing

protected:
    // The base of a new record of a kind: a pool copy of the kind's name
    // (a null name fails "s"); the kind then stores its fields.
    explicit ClassPreferences(const char* className);

    // The setter rule: touch the record, then store the value at the field's width.
    template <class Field, class Value> void Store(PackedField<Field> field, Value value) {
        SetFieldAt<Field>(this, field.Address(), static_cast<Field>(value));
    }

    // The three forms of the font setters (the caller has acquired the new font):
    // storing: touch and store; the previous font keeps its reference.
    void StoreFont(PackedField<ZunaFont*> field, ZunaFont* font) { Store(field, font); }
    // guarded: nothing when the font is the one held; otherwise touch, give the
    // held font back when there is one, store.
    void ReplaceFontGuarded(PackedField<ZunaFont*> field, ZunaFont* font);
    // releasing: touch, give the held font back (a damaged file may hold none), store.
    void ReplaceFont(PackedField<ZunaFont*> field, ZunaFont* font);
};

#pragma pack(pop)

ROLE_MEMBER(ClassPreferences, _document);

static_assert(sizeof(ClassPreferences) == 24);
static_assert(offsetof(ClassPreferences, _document) == 4);
static_assert(offsetof(ClassPreferences, _className) == 16);
static_assert(offsetof(ClassPreferences, _reserved20) == 20);

// The pointer fields and multi-byte fields that every kind's tables start with:
// the three links and the class name's text. The reserved word at 20 is stored
// as it is.
#define CLASS_PREFERENCES_POINTERS 4, 8, 12, 16
#define CLASS_PREFERENCES_SWAPS Word32(4), Word32(8), Word32(12), Word32(16)
