#pragma once

#include "model/notes/VoiceSymbolAttribute.h"
#include "port/Point.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Document;
class FontSymbol;

#pragma pack(push, 2)

// Tremolo strokes across the stems of a chord: one glyph ("TremoloUno" ..
// "TremoloQuattro", one to four strokes) centred on the middle of each stem
// of the chord's chord symbol. On anything but a chord it draws nothing.
// Registered as "Tremolo", record of 24 bytes, virtual-table word at 0.
class Tremolo : public VoiceSymbolAttribute {
    PERSISTENT_OBJECT(Tremolo);

public:
    // The glyph is the caller's acquired reference.
    explicit Tremolo(FontSymbol* glyph) : _glyph(glyph) {}
    explicit Tremolo(RestoreTag tag) : VoiceSymbolAttribute(tag) {}
    ~Tremolo() override;

    FontSymbol* GetGlyph() const override { return _glyph; }
    Tremolo* Clone(GraphicPort* port);
    Tremolo* CloneToDocument(GraphicPort* port, Document* document);

    // The glyph's drawing point on every stem, system coordinates, with the attribute context set.
    std::vector<Point> StrokePoints(GraphicPort* port);
    void DrawInContext(GraphicPort* port) override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

private:
    friend struct RecordLayout<Tremolo>;

    FontSymbol* _glyph; // 20
};

#pragma pack(pop)

template <> struct RecordLayout<Tremolo> {
    static_assert(sizeof(Tremolo) == 24);
    static_assert(offsetof(Tremolo, _glyph) == 20);
};
