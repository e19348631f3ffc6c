#pragma once

#include "model/notes/DrawPatch.h"
#include "store/PersistentCreator.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;
class VoiceSymbol;

#pragma pack(push, 2)

// The base of the attributes of a voice symbol (dots, tremolos, lyrics, tuplet
// marks): a drawable object that belongs to one chord, grace chord or rest
// and is drawn from it, with the voice-symbol attribute context
// (SetVoiceSymbolAttributeContext) set first. Record of 20 bytes,
// virtual-table word at 0; the members' fields start at 20.
class VoiceSymbolAttribute : public DrawPatch {
public:
    // Releases the link words; the attribute must be unlinked before.
    ~VoiceSymbolAttribute() override;

    // Draws with the attribute context already set; nothing for the kinds
    // that draw only through Draw.
    virtual void DrawInContext(GraphicPort*) {}
    // The voice symbol a tuplet mark marks; null for the other kinds.
    virtual VoiceSymbol* GetMarkValue() { return nullptr; }
    // The attribute's glyph; null for the kinds without one.
    virtual FontSymbol* GetGlyph() const { return nullptr; }

    VoiceSymbolAttribute() {}
    explicit VoiceSymbolAttribute(RestoreTag tag) : DrawPatch(tag) {}

    Bot2T<VoiceSymbolAttribute, 39, 3> _voiceSymbol; // 4: member: voice symbol (VoiceSymbolAttributeRel)
    uint8_t _reserved12[8];                          // 12: never written
};

#pragma pack(pop)

ROLE_MEMBER(VoiceSymbolAttribute, _voiceSymbol);

static_assert(sizeof(VoiceSymbolAttribute) == 20);
static_assert(offsetof(VoiceSymbolAttribute, _voiceSymbol) == 4);
static_assert(offsetof(VoiceSymbolAttribute, _reserved12) == 12);
