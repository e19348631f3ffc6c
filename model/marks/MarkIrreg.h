#pragma once

#include "model/notes/VoiceSymbolAttribute.h"
#include "store/PersistentFrame.h"
#include "store/SingleAggregation.h"

#include <cstddef>
#include <cstdint>

class Measure;
class VoiceSymbol;

#pragma pack(push, 2)

// A tuplet mark: the attribute that puts a chord, grace chord or rest into a
// tuplet, and keeps the symbol and its measure for the tuplet's end points.
// The window sheet reaches the tuplet through its marks and draws it once per
// pass; its bounds are filed through its first mark only. A click never hits
// a mark. Registered as "MarkIrreg", record of 36 bytes, virtual-table word at 0.
class MarkIrreg : public VoiceSymbolAttribute {
    PERSISTENT_OBJECT(MarkIrreg);

public:
    MarkIrreg(VoiceSymbol* voiceSymbol, Measure* measure) : _voiceSymbol(voiceSymbol), _measure(measure) {}
    explicit MarkIrreg(RestoreTag tag) : VoiceSymbolAttribute(tag) {}
    // Clears the symbol and measure, releases the tuplet links, then the symbol's.
    ~MarkIrreg() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;
    VoiceSymbol* GetMarkValue() override { return _voiceSymbol; }

    // A new unlinked mark without symbol or measure: the paste sets both.
    MarkIrreg* Clone() const { return new MarkIrreg(nullptr, nullptr); }
    // A new unlinked mark for the symbol and measure of the copy in the other document.
    MarkIrreg* CloneToDocument(VoiceSymbol* voiceSymbol, Measure* measure) const {
        return new MarkIrreg(voiceSymbol, measure);
    }

    VoiceSymbol* GetVoiceSymbol() const { return _voiceSymbol; }
    void SetVoiceSymbol(VoiceSymbol* symbol) { SetField(this, _voiceSymbol, symbol); }
    Measure* GetMeasure() const { return _measure; }
    void SetMeasure(Measure* measure) { SetField(this, _measure, measure); }

    Bot2T<MarkIrreg, 38, 3> _spanner; // 20: member: tuplet (MarkIrregIrregRel)

private:
    friend struct RecordLayout<MarkIrreg>;

    VoiceSymbol* _voiceSymbol; // 28: the marked voice symbol
    Measure* _measure;         // 32
};

#pragma pack(pop)

ROLE_MEMBER(MarkIrreg, _spanner);

template <> struct RecordLayout<MarkIrreg> {
    static_assert(sizeof(MarkIrreg) == 36);
    static_assert(offsetof(MarkIrreg, _spanner) == 20);
    static_assert(offsetof(MarkIrreg, _voiceSymbol) == 28);
    static_assert(offsetof(MarkIrreg, _measure) == 32);
};
