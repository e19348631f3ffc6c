#pragma once

#include "model/notes/DrawPatch.h"
#include "store/PersistentFrame.h"
#include "store/SingleCollection.h"

#include <cstddef>
#include <cstdint>

class ConnStaff;
class FontSymbol;
class System;

#pragma pack(push, 2)

// The sign at the left edge of a system that joins a range of its staves: a
// plain line, a brace (a music-font symbol scaled to the height) or a bracket
// (a thick line and a music-font symbol). It knows its staves through one
// ConnStaff per joined staff. The connection layout fills in its vertical
// extent (system-relative) and its offset to the left of the staves when
// signs nest. Its symbol is shared with the document, not owned. Registered
// as "Connection", record of 42 bytes, virtual-table word at 0.
class Connection : public DrawPatch {
    PERSISTENT_OBJECT(Connection);

public:
    enum Kind : uint8_t { kLine = 0, kBrace = 1, kBracket = 2, kNoSign = 3 };

    // The kind must be one of the four; the links and the extent stay zero.
    Connection(uint8_t kind, int32_t offset, FontSymbol* symbol);
    explicit Connection(RestoreTag tag) : DrawPatch(tag) {}
    ~Connection() override;

    void AddBoundsToRegion(GraphicPort* port, Page* page, RectList& rects, WindowSheet* sheet) override;
    void Draw(GraphicPort* port, Page* page, bool printing) override;
    bool HitTest(GraphicPort*, Page*, int32_t, int32_t) override { return false; }
    bool IntersectsRegion(GraphicPort*, Page*, WRegion*) override { return false; }

    uint8_t GetKind() const { return _kind; }
    FontSymbol* GetSymbol() const { return _symbol; }
    int32_t GetXPos() const { return _xPos; }
    // Stores the offset, touching the connection only when it changes.
    void SetXPos(int32_t x);
    int32_t GetTop() const { return _top; }
    void SetTop(int32_t y) { SetField(this, _top, y); }
    int32_t GetBottom() const { return _bottom; }
    void SetBottom(int32_t y) { SetField(this, _bottom, y); }

    ConnStaff* GetFirstConnStaff() const;
    ConnStaff* GetLastConnStaff() const;

    // Whether a connection read from a file can be drawn: a kind of the four,
    // with its symbol when the kind draws one. Drawing one that cannot draws
    // nothing.
    bool IsLoadable() const { return Drawable(); }

    // The room the sign takes left of the staves.
    int32_t GetWidth(GraphicPort* port);

    // Makes the system of the page that holds the connection the current one
    // of the connection context.
    void SetDrawContext(GraphicPort* port, Page* page);

    Top3<3> _connStaves;              // 4: owner: connection ends (ConnConnStaffRel)
    Bot3T<Connection, 43, 3> _system; // 8: member: system (ConnSystemRel)

private:
    friend struct RecordLayout<Connection>;

    // A kind and a symbol that can be drawn: a kind out of range (only a
    // damaged file has one) or a glyph sign without its symbol draws nothing.
    bool Drawable() const;
    // The sign size: a quarter of the height.
    int32_t SignSize() const;
    // The x of the staves' left edge less the offset, on the document axis.
    int32_t SignX() const;
    int32_t SymbolWidth(GraphicPort* port, int32_t size) const;
    // Sets the bracket glyph's vertical offset from the sign size.
    void PrepareBracket();
    // The sign's rectangle in system coordinates; false for no sign.
    bool SignRect(GraphicPort* port, Rect& rect);
    void AddBracketInk(GraphicPort* port, int32_t lineX, Rect& rect);

    uint8_t _reserved12[8]; // 12: stored as they are
    FontSymbol* _symbol;    // 20: the sign's music-font symbol
    uint8_t _kind;          // 24: 0 line, 1 brace, 2 bracket, 3 none
    uint8_t _reserved25;    // 25
    int32_t _xPos;          // 26: offset left of the staves
    int32_t _top;           // 30
    int32_t _bottom;        // 34
    int32_t _value38;       // 38: zero
};

#pragma pack(pop)

ROLE_MEMBER(Connection, _system);

template <> struct RecordLayout<Connection> {
    static_assert(sizeof(Connection) == 42);
    static_assert(offsetof(Connection, _connStaves) == 4);
    static_assert(offsetof(Connection, _system) == 8);
    static_assert(offsetof(Connection, _reserved12) == 12);
    static_assert(offsetof(Connection, _symbol) == 20);
    static_assert(offsetof(Connection, _kind) == 24);
    static_assert(offsetof(Connection, _reserved25) == 25);
    static_assert(offsetof(Connection, _xPos) == 26);
    static_assert(offsetof(Connection, _top) == 30);
    static_assert(offsetof(Connection, _bottom) == 34);
    static_assert(offsetof(Connection, _value38) == 38);
};
