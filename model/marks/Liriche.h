#pragma once

#include "model/notes/VoiceSymbolAttribute.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Document;
class GenericText;
class Staff;
class ZunaFont;

#pragma pack(push, 2)

// A lyric: one or more lines of text sung on a chord or a rest, an attribute
// of that voice symbol. Its words and font are in a GenericText that it owns;
// the font's size is read in hundredths of the line space. The lines hang
// from an anchor: the stem line of the chord's first note, or the rest's x,
// moved right by the x offset (page units); the first baseline lies y page
// units below the system's top, each next line the text's height plus 100
// lower. Under an up stem or a rest the lines are centred on the anchor by
// the widest line met so far; under a down stem they start a quarter of that
// width left of it, over the head. Registered as "Liriche", record of 32
// bytes, virtual-table word at 0.
class Liriche : public VoiceSymbolAttribute {
    PERSISTENT_OBJECT(Liriche);

public:
    // Takes the text object, whose font the caller has acquired.
    Liriche(GenericText* text, int32_t x, int32_t y) : _text(text), _x(x), _y(y) {}
    explicit Liriche(RestoreTag tag) : VoiceSymbolAttribute(tag) {}
    // Deletes the text object, which gives back its font reference, and
    // releases the link words; the lyric must be unlinked before.
    ~Liriche() override;

    Point GetOffset() const { return Point{_x, _y}; }
    void SetOffset(int32_t x, int32_t y);
    ZunaFont* GetFont() const;
    std::string_view GetText() const;
    GenericText* GetGenericText() const { return _text; }

    // Where a lyric standing at height `y` under staff `from` stands under
    // staff `to`, when the voice symbol it is sung on comes to be drawn on
    // another staff (of another system, of a part, of a paste): as many line
    // spaces below the bottom line of `to` as it stood below that of `from`
    // (its text is sized by the line space as well). Both staves' tops are
    // system-relative, as the lyric's height is.
    static int32_t HeightUnder(int32_t y, const Staff& from, const Staff& to);
    // The same rule for a staff that moved or changed size in its system:
    // its bottom line and line space before and after.
    static int32_t HeightUnder(int32_t y, int32_t fromBottom, int32_t fromLineSpace, int32_t toBottom,
                               int32_t toLineSpace);
    // Moves the lyric to that height.
    void CarryToStaff(const Staff& from, const Staff& to);
    void CarryToStaff(int32_t fromBottom, int32_t fromLineSpace, int32_t toBottom, int32_t toLineSpace);

    // A copy for the destination document of the current copy between
    // documents: the same offsets and words, the font acquired there like
    // this one's; the caller links it. Null when no copy is under way.
    Liriche* Clone(GraphicPort* port);
    // The same with the font acquired in the given document (part extraction).
    Liriche* CloneToDocument(GraphicPort* port, Document* document);

    // Draws the lines with the attribute context set, in system coordinates.
    void DrawInContext(GraphicPort* port) override;
    // Sets the context and draws with the port origin on the system.
    void DrawInSystem(GraphicPort* port);
    // The rectangle of the lines, with a margin of a line space on the left
    // and half a line space on the right (a rest's also half a line space
    // above and a line space below), in system coordinates, with the context
    // set; the union over the notes of a chord. Empty when nothing is drawn.
    Rect GetBoundsInContext(GraphicPort* port);
    // GetBoundsInContext in page units, the context set first.
    Rect GetPageBounds(GraphicPort* port);
    // The lines where they are drawn, each as wide as its words advance, in
    // page units, the context set first: what a singer reads, without the
    // margins that picking keeps, measured alike at every zoom. Empty when
    // nothing is drawn.
    Rect GetPageTextBox(GraphicPort* port);
    // The ink of the lines as DrawInContext draws them (each glyph's drawn
    // box, descenders included), in page units, the context set first: the
    // room a verse takes on the paper. Empty when nothing is drawn.
    Rect GetPageInk(GraphicPort* port);
    // The room that keeps two words of a line of lyrics apart: a space of
    // the lyric's font at its staff's size, page units, the context set first.
    int32_t WordSpace(GraphicPort* port);

    // Drawing operations: a lyric is picked by its rectangle.
    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    // True strictly inside the page rectangle.
    bool HitTest(GraphicPort* port, Page* page, int32_t h, int32_t v) override;
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

private:
    friend struct RecordLayout<Liriche>;

#pragma pack(push, 8) // transient values, not part of the record: natural alignment
    // The anchors the lines hang from, in system coordinates with the
    // context set: x and whether the lines are centred on it (a rest, an up
    // stem) or start a quarter of their width left of it (a down stem).
    struct Anchor {
        int32_t x;
        bool centred;
    };
#pragma pack(pop)
    // The anchor of the drawing (the chord's first note's stem, or the rest);
    // false when there is none.
    bool DrawingAnchor(GraphicPort* port, Anchor& anchor);
    // The anchors of the rectangle: the rest, or the stem of every note of the chord.
    std::vector<Anchor> BoundsAnchors(GraphicPort* port);
    // The ink of the lines hung from the anchor, in system coordinates, with
    // the font selected and the context set; `ascent` the font's height
    // above the baseline.
    Rect LinesInk(GraphicPort* port, const std::vector<std::string>& lines, const Anchor& anchor,
                  int32_t ascent);
    bool OnRest();

    GenericText* _text; // 20: owned
    int32_t _x;         // 24: page units right of the anchor
    int32_t _y;         // 28: the first baseline, page units below the system's top
};

#pragma pack(pop)

template <> struct RecordLayout<Liriche> {
    static_assert(sizeof(Liriche) == 32);
    static_assert(offsetof(Liriche, _text) == 20);
    static_assert(offsetof(Liriche, _x) == 24);
    static_assert(offsetof(Liriche, _y) == 28);
};
