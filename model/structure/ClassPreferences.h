#pragma once

#include "model/marks/Stringa.h"
#include "store/DoubleAggregation.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)

// The base of the named preference records of a document; the kinds add their
// fields from offset 24. Record of 24 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class ClassPreferences {
public:
    virtual ~ClassPreferences();

    BotT<ClassPreferences, 4, 3> _document; // 4: member: document (DocumentPreferencesRel)
    Stringa _className;                     // 16: the kind's registration name
    uint8_t _reserved20[4];                 // 20
};

#pragma pack(pop)

ROLE_MEMBER(ClassPreferences, _document);

static_assert(sizeof(ClassPreferences) == 24);
static_assert(offsetof(ClassPreferences, _document) == 4);
static_assert(offsetof(ClassPreferences, _className) == 16);
static_assert(offsetof(ClassPreferences, _reserved20) == 20);
