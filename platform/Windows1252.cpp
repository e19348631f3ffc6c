/*
 * Converts Windows-1252 bytes to UTF-16, one code unit per byte, looking up 0x80 to 0x9F in a
 * table.
 */
#include "platform/Windows1252.h"

namespace {
// Bytes 0x80 to 0x9F; every other byte is the Latin-1 character of its value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

char16_t Windows1252ToUnicode(unsigned char byte) {
    // Byte 0x85 takes entry 5, 0x2026; bytes from 0xA0 up keep their value.
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

QString Windows1252ToQString(const char* text) {
    QString result;
    // Null and empty text both give a default-constructed QString.
    if (!text) return result;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        result.append(QChar(Windows1252ToUnicode(*p)));
    return result;
}
