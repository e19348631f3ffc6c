/*
 * Checks the conversion of Windows-1252 bytes and texts to Unicode.
 */
#include "platform/gdi/Windows1252.h"

#include <gtest/gtest.h>

TEST(Windows1252Test, BytesMapToTheirCodePageCharacters) {
    // Bytes 0x80 to 0x9F mostly differ from Latin-1, as 0x80 gives 0x20AC; 0x81, which the code
    // page leaves unassigned, keeps its own value.
    const struct {
        unsigned char byte;
        char16_t unicode;
    } cases[] = {{'A', u'A'},    {0x80, 0x20AC}, {0x82, 0x201A}, {0x94, 0x201D},
                 {0x95, 0x2022}, {0x97, 0x2014}, {0x81, 0x0081}, {0x9F, 0x0178},
                 {0xA1, 0x00A1}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
    for (const auto& c : cases)
        EXPECT_EQ(gdi::CharFromWindows1252(c.byte).unicode(), c.unicode) << int(c.byte);
}

TEST(Windows1252Test, TextsConvertByteForByte) {
    EXPECT_EQ(gdi::TextFromWindows1252("8\xA1up"), QString::fromUtf8("8\u00A1up"));
    EXPECT_EQ(gdi::TextFromWindows1252("\x93x\x94"), QString::fromUtf8("\u201Cx\u201D"));
    // A null text gives an empty string.
    EXPECT_TRUE(gdi::TextFromWindows1252(nullptr).isEmpty());
}
