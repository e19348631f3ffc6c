#pragma once

#include "model/notes/VoiceSymbolAttribute.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Chords;
class Document;
class Note;
class Staff;
class Stem;
class FontSymbol;

#pragma pack(push, 2)

// The augmentation dots of a chord or rest: how many, and how far apart in
// hundredths of the line space. A chord's dots stand right of its notes, one
// row per note, each in the space of its note or, for a note on a line, in
// the space above it; when two notes would put their dots in one space the
// lower note's dots move a space down. A rest's dots stand right of its glyph
// at the glyph's height. The count is what the durations of chords and rests
// read. Registered as "Dot", record of 38 bytes, virtual-table word at 0.
class Dot : public VoiceSymbolAttribute {
    PERSISTENT_OBJECT(Dot);

public:
    // The glyph is the caller's acquired reference. The offsets (page units)
    // move a chord's dots.
    Dot(int32_t spacing, int16_t count, int32_t xOffset, int32_t yOffset, FontSymbol* glyph);
    explicit Dot(RestoreTag tag) : VoiceSymbolAttribute(tag) {}
    ~Dot() override;

    int16_t GetCount() const { return _count; }
    void SetCount(int16_t count) { SetField(this, _count, count); }
    int32_t GetSpacing() const { return _spacing; }
    Point GetOffset() const { return Point{_xOffset, _yOffset}; }
    void SetOffset(int32_t x, int32_t y);
    FontSymbol* GetGlyph() const override { return _glyph; }

    // A copy for the destination document of the current symbol copy: glyph
    // acquired there by name, spacing, count and offsets; the caller links it.
    Dot* Clone(GraphicPort* port);
    // The same with the glyph acquired in the given document.
    Dot* CloneToDocument(GraphicPort* port, Document* document);

    // The room between a chord's heads (or a rest) and its dots, page units.
    static int32_t NoteGap(int32_t lineSpace);
    // The step of the space in which a note's dots stand: its own space, or
    // the space above a note on a line (before a row is moved down).
    static int16_t RowStep(int16_t step) { return step % 2 == 0 ? step : static_cast<int16_t>(step + 1); }

    // The drawing points of every dot, in system coordinates, with the
    // attribute context set. None without a glyph, for a count below 1, or
    // for a chord note without a stem. `hidden`, when given, receives for
    // each point whether its note or rest is hidden.
    std::vector<Point> DotPoints(GraphicPort* port, std::vector<bool>* hidden = nullptr);
    // Draws the dots with the context set; the dots of a hidden rest or note
    // follow the show/hide switches of rests or notes.
    void DrawDots(GraphicPort* port, bool printing);

    // Drawing operations: dots are not picked by a click.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

private:
    friend struct RecordLayout<Dot>;

    void RestDotPoints(GraphicPort* port, std::vector<Point>& points, std::vector<bool>* hidden);
    void ChordDotPoints(GraphicPort* port, std::vector<Point>& points, std::vector<bool>* hidden);
    int32_t DotColumn(GraphicPort* port, Chords* chord, Stem* stem, Staff* staff);
    static bool SharesDotColumn(Chords* chord, Note* note, Staff* staff);
    // count dots from the first at `at`, spacing apart.
    void Row(Point at, int32_t lineSpace, std::vector<Point>& points) const;

    FontSymbol* _glyph; // 20
    int32_t _spacing;   // 24: hundredths of the line space
    int16_t _count;     // 28
    int32_t _xOffset;   // 30: page units
    int32_t _yOffset;   // 34: page units
};

#pragma pack(pop)

template <> struct RecordLayout<Dot> {
    static_assert(sizeof(Dot) == 38);
    static_assert(offsetof(Dot, _glyph) == 20);
    static_assert(offsetof(Dot, _spacing) == 24);
    static_assert(offsetof(Dot, _count) == 28);
    static_assert(offsetof(Dot, _xOffset) == 30);
    static_assert(offsetof(Dot, _yOffset) == 34);
};
