#include "GlyphFixture.h"

#include <gtest/gtest.h>

namespace {

class CompositeSymbolTest : public GlyphFixture {
public:
    SimpleFont* Member(unsigned char glyph, int32_t x, int32_t y) {
        return new SimpleFont("m", glyph, "Brunatelo", 400, 0, x, y, &port);
    }
};

TEST_F(CompositeSymbolTest, DrawsItsMembersInOrderAndUnitesTheirBounds) {
    auto* composite = new CompositeSymbol("ChiaveSolSu");
    composite->Append(Member(38, 0, 100));
    composite->Append(Member(56, 50, -550));
    EXPECT_EQ(composite->MemberCount(), 2);
    port.Clear();
    composite->Draw(&port, 100, 200, 20, 100, 'l');
    std::vector<std::string> chars;
    for (const PortCall& call : port.CallsNamed("DrawChar"))
        chars.push_back(call.ToString());
    EXPECT_EQ(chars, (std::vector<std::string>{"DrawChar(38,100,220,108)", "DrawChar(56,110,90,108)"}));

    Rect r;
    composite->GetBounds(r, &port, 100, 100); // {0, -10, 8, 0} moved by each member's offsets
    EXPECT_EQ(r, (Rect{0, -560, 58, 100}));
    Point p{7, 7};
    composite->GetPoint(p, &port, 1, 2, 100, 20);
    EXPECT_EQ(p, (Point{0, 0}));
    delete composite;
}

TEST_F(CompositeSymbolTest, AnEmptyCompositeDrawsNothingAndHasEmptyBounds) {
    auto* composite = new CompositeSymbol("cs1%");
    port.Clear();
    composite->Draw(&port, 0, 0, 20, 100, 'l');
    EXPECT_TRUE(port.Calls().empty());
    Rect r{1, 2, 3, 4};
    composite->GetBounds(r, &port, 20, 100);
    EXPECT_EQ(r, (Rect{0, 0, 0, 0}));
    delete composite;
}

TEST_F(CompositeSymbolTest, ASymbolIsAMemberOfOneCompositeOnly) {
    auto* first = new CompositeSymbol("a");
    auto* second = new CompositeSymbol("b");
    SimpleFont* member = Member(38, 0, 0);
    first->Append(member);
    const std::string failure = AssertionText("s && b && !(b -> next)", "SingleCollectionExp", 159);
    EXPECT_DEATH(second->Append(member), failure);
    EXPECT_DEATH(first->Append(member), failure);
    delete first;
    delete second;
}

TEST_F(CompositeSymbolTest, DestroyingACompositeDestroysItsMembers) {
    const uint32_t freeBytes = Pool().FreeBytes();
    auto* composite = new CompositeSymbol("64\xA1up");
    for (int i = 0; i < 3; ++i)
        composite->Append(Member(251, 0, 10 + 70 * i));
    delete static_cast<FontSymbol*>(composite);
    EXPECT_EQ(Pool().FreeBytes(), freeBytes);
}

} // namespace
