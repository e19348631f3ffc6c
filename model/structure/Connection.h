#pragma once

#include "model/notes/DrawPatch.h"
#include "store/SingleCollection.h"

#include <cstddef>
#include <cstdint>

class FontSymbol;

#pragma pack(push, 2)

// The sign at the left of a system that joins a range of its staves: its ends
// (one per joined staff), its kind, glyph and extent. Record of 42 bytes, virtual-table word at 0.
// Record only: the class's operations are not built yet.
class Connection : public DrawPatch {
public:
    ~Connection() override;

    Top3<3> _connStaves;              // 4: owner: connection ends (ConnConnStaffRel)
    Bot3T<Connection, 43, 3> _system; // 8: member: system (ConnSystemRel)
    uint8_t _reserved12[8];           // 12: stored as they are
    FontSymbol* _symbol;              // 20: the sign's music-font symbol
    uint8_t _kind;                    // 24: 0 line, 1 brace, 2 bracket, 3 none
    uint8_t _reserved25;              // 25
    int32_t _xPos;                    // 26: offset left of the staves
    int32_t _top;                     // 30
    int32_t _bottom;                  // 34
    int32_t _value38;                 // 38: zero
};

#pragma pack(pop)

ROLE_MEMBER(Connection, _system);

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
