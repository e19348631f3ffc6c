#include "model/marks/GlyphNameBuilders.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using MemberInAccidentalGlyphMembersTest =
    std::tuple<int, GlyphFace, int, int, int>; // glyph, face, size, x, y

std::vector<MemberInAccidentalGlyphMembersTest> MembersOf(const char* name) {
    std::vector<MemberInAccidentalGlyphMembersTest> members;
    for (const GlyphMember& m : AccidentalGlyphMembers(name))
        members.emplace_back(m.glyph, m.face, m.size, m.x, m.y);
    return members;
}

TEST(AccidentalGlyphMembersTest, TheCharactersAreThoseTheAccidentalSymbolDraws) {
    const GlyphFace B = GlyphFace::Main, V = GlyphFace::Second;
    const struct {
        const char* name;
        std::vector<MemberInAccidentalGlyphMembersTest> members;
    } cases[] = {
        {"#d", {{35, B, 400, 0, 0}}},
        {"#B", {{186, B, 400, -70, 0}}},
        {"#m", {{135, V, 400, 0, 0}}},
        {"#Gb", {{98, B, 300, 0, 0}}},
        {"#d(", {{40, B, 400, -110, 50}, {35, B, 400, -60, 0}, {41, B, 400, 30, 50}}},
        {"#Od(", {{40, B, 200, -110, 50}, {35, B, 200, -60, 0}, {41, B, 200, 20, 50}}},
        {"#x", {}},
        {"#", {}},
        {"Diesis", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MembersOf(c.name), c.members) << c.name;
}

} // namespace
