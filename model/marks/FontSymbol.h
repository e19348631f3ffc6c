#pragma once

#include "port/Point.h"
#include "port/Rect.h"
#include "store/PersistentFrame.h"
#include "store/SingleCollection.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class GraphicPort;
class Stringa;

#pragma pack(push, 2)

// A named, counted music-font glyph of one document: one character of a face
// (SimpleFont) or an ordered list of other symbols drawn together
// (CompositeSymbol). Every symbol that draws a glyph holds one, acquired by
// name from its document's symbol table and released when it goes. Offsets and
// sizes are hundredths of the unit that the caller passes (the staff's line
// space), scaled again by a size percentage (100 is the normal size).
// Record of 22 bytes, virtual-table word at 0; the two subclasses add theirs.
class FontSymbol {
public:
    // Slot 0: the deleting destructor. Releases the name and the two link
    // words; the symbol must be out of both lists before it goes.
    virtual ~FontSymbol();
    // Slot 1: draws the glyph with its baseline at y and, with alignment 'l',
    // its left ink edge at x ('r': its right ink edge; any other code draws nothing).
    virtual void Draw(GraphicPort* port, int x, int y, int unit, int percentage, char alignment) = 0;
    // Slot 2: the ink bounds in page units relative to the drawing point.
    virtual void GetBounds(Rect& out, GraphicPort* port, int unit, int percentage) = 0;
    // Slot 3: the point the port gives for the glyph drawn at (x, y).
    virtual void GetPoint(Point& out, GraphicPort* port, int x, int y, int percentage, int unit) = 0;
    // Slot 4: the ink bounds as the port draws the glyph at its present zoom,
    // in page units, measured afresh and stored nowhere. GetBounds scales the
    // bounds measured once at a large size, which the whole pixels of a small
    // zoom can outgrow by a pixel. Without a measure of its own: GetBounds.
    virtual void GetDrawnBounds(Rect& out, GraphicPort* port, int unit, int percentage) {
        GetBounds(out, port, unit, percentage);
    }

    // The name, never read past the pool block that holds it.
    std::string_view GetName() const;
    int16_t GetRefCount() const { return _refCount; }
    // One more holder (touches the symbol first).
    void AddRef();
    // One holder less; answers the new count (touches the symbol first).
    int16_t DropRef();

    // Role parts: the document's symbol list and a composite's member list.
    Bot3T<FontSymbol, 30, 3> _document;  // 4: next symbol of the document (DocumentFontSymbolRel)
    Bot3T<FontSymbol, 34, 3> _composite; // 8: next member of a composite (CompositeSymbolFontSymbolRel)

protected:
    explicit FontSymbol(const char* name);
    explicit FontSymbol(RestoreTag) {}

private:
    friend struct RecordLayout<FontSymbol>;

    [[maybe_unused]] uint8_t _reserved12[4]; // 12: never written, never interpreted
    Stringa* _name;                          // 16: the glyph name, owned
    int16_t _refCount;                       // 20: holders in the document
};

#pragma pack(pop)

ROLE_MEMBER(FontSymbol, _document);
ROLE_MEMBER(FontSymbol, _composite);

template <> struct RecordLayout<FontSymbol> {
    static_assert(sizeof(FontSymbol) == 22);
    static_assert(offsetof(FontSymbol, _document) == 4);
    static_assert(offsetof(FontSymbol, _composite) == 8);
    static_assert(offsetof(FontSymbol, _reserved12) == 12);
    static_assert(offsetof(FontSymbol, _name) == 16);
    static_assert(offsetof(FontSymbol, _refCount) == 20);
};
