#pragma once

#include "model/marks/FontSymbol.h"

#include <cstddef>

#pragma pack(push, 2)

// An ordered list of music-font symbols drawn together at one point: a clef
// with its octave figure, a flag of several hooks, a key or time signature, a
// dynamics word. Members are placed by their own offsets, relative to the
// composite's drawing point; they are not in the document's list and carry no
// count of their own: the composite owns them and destroys them with itself.
// Registered as "CompositeSymbol", record of 26 bytes.
class CompositeSymbol : public FontSymbol {
    PERSISTENT_OBJECT(CompositeSymbol);

public:
    explicit CompositeSymbol(const char* name);
    explicit CompositeSymbol(RestoreTag tag) : FontSymbol(tag) {}
    ~CompositeSymbol() override;

    // Appends a symbol that is no member of any composite yet
    // (asserts "s && b && !(b -> next)" otherwise).
    void Append(FontSymbol* member);
    FontSymbol* FirstMember();
    // The member after the given one, null after the last.
    FontSymbol* NextMember(FontSymbol* member);
    int MemberCount();

    // Every member in order with the same arguments; an empty composite draws nothing.
    void Draw(GraphicPort* port, int x, int y, int unit, int percentage, char alignment) override;
    // The union of the members' bounds; {0, 0, 0, 0} when there is none.
    void GetBounds(Rect& out, GraphicPort* port, int unit, int percentage) override;
    // {0, 0}.
    void GetPoint(Point& out, GraphicPort* port, int x, int y, int percentage, int unit) override;

    Top3T<CompositeSymbol, 34, 3> _members; // 22: the last member
};

#pragma pack(pop)

ROLE_MEMBER(CompositeSymbol, _members);

template <> struct RecordLayout<CompositeSymbol> {
    static_assert(sizeof(CompositeSymbol) == 26);
    static_assert(offsetof(CompositeSymbol, _members) == 22);
};
