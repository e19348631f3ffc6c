#pragma once

#include "model/notes/StaffMeasureSymbol.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

class Document;
class FontSymbol;
class MeasureStaff;

#pragma pack(push, 2)

// A key signature of one staff in one measure: the key as a signed count of
// accidentals (sharps > 0, flats < 0) and the mode, drawn as one composite
// glyph on the staff's bottom line at the key-signature start of the measure,
// after the opening clef. A key without accidentals has no glyph: it carries
// key and mode and draws nothing. It cannot be picked by a click. Registered
// as "ClafSignature", record of 34 bytes, virtual-table word at 0.
class ClafSignature : public StaffMeasureSymbol {
    PERSISTENT_OBJECT(ClafSignature);

public:
    static constexpr int8_t kMostAccidentals = 7;

    ClafSignature() = default;
    explicit ClafSignature(RestoreTag tag) : StaffMeasureSymbol(tag) {}
    ClafSignature(FontSymbol* glyph, int32_t x, int32_t y, int8_t key, uint8_t mode)
        : _glyph(glyph), _x(x), _y(y), _key(key), _mode(mode) {}
    ~ClafSignature() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort* port, Page* page, WRegion* region) override;

    FontSymbol* GetGlyph() override { return _glyph; }
    void GetOffset(Point& out) override { out = Point{_x, _y}; }
    // The glyph is drawn at full size.
    int32_t GetScale() override;
    void DrawAt(GraphicPort* port, int32_t measureLeft, int32_t measureWidth, int32_t headerWidth,
                int32_t reference, int32_t lineSpace) override;
    // Copies key and mode always, so that a change to a key without
    // accidentals still reaches an extracted part; the glyph, when there is
    // one, is acquired by name in the target document.
    StaffMeasureSymbol* CloneToDocument(GraphicPort* port, Document* document,
                                        const MeasureStaffCrd& target) override;
    void DrawInContext(GraphicPort* port) override;

    void SetGlyph(FontSymbol* glyph);
    int8_t GetKey() const { return _key; }
    void SetKey(int8_t key);
    uint8_t GetMode() const { return _mode; }
    void SetMode(uint8_t mode);

    // The name of the composite glyph that shows the change from the previous
    // key to the new one on a staff with the clef kind given: "cs", the kind,
    // '$' when sharps are cancelled else '%', a 'b' (natural) or '-' (kept)
    // per accidental of the previous key that the new one does not keep, then
    // 'D' per sharp or 'B' per flat. Keys are clamped to -7 .. 7 and the kind
    // to the clef kinds.
    static std::string GlyphName(int clefKind, int previousKey, int key);
    // Whether a glyph of that name shows anything.
    static bool NameShowsSomething(const std::string& name);
    // Sets the key of a measure staff, as the key-signature insertion does,
    // with the glyph named for the clef kind in force there: a key that shows
    // nothing replaces an existing key signature by one without a glyph, any
    // other rewrites the existing one in place or inserts a new one at x 100.
    // Every glyph that a key signature stops holding is released, and no
    // glyph is acquired for a name that shows nothing. Answers the key
    // signature that now holds the key.
    static ClafSignature* ChangeKey(GraphicPort* port, Document* document, MeasureStaff* measureStaff,
                                    int clefKind, int previousKey, int key, uint8_t mode);

    FontSymbol* _glyph; // 20: null for a key without accidentals
    int32_t _x;         // 24: ordering key
    int32_t _y;         // 28
    int8_t _key;        // 32: sharps > 0, flats < 0
    uint8_t _mode;      // 33: 0 major, 1 minor

private:
    // The drawing point in context coordinates: the key-signature start on the
    // staff's bottom line; false when the staff cannot place it.
    bool Origin(GraphicPort* port, int32_t& x, int32_t& y, int32_t& lineSpace);
};

#pragma pack(pop)

static_assert(sizeof(ClafSignature) == 34);
static_assert(offsetof(ClafSignature, _glyph) == 20);
static_assert(offsetof(ClafSignature, _x) == 24);
static_assert(offsetof(ClafSignature, _y) == 28);
static_assert(offsetof(ClafSignature, _key) == 32);
static_assert(offsetof(ClafSignature, _mode) == 33);
