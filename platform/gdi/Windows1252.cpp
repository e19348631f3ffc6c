/*
 * Decodes byte by byte through CharFromWindows1252 and encodes by searching that same function, so
 * both directions share one table.
 */
#include "platform/gdi/Windows1252.h"

#include <cstring>

namespace gdi {

namespace {
// Unicode of the bytes 0x80 to 0x9F.
const char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QChar CharFromWindows1252(unsigned char byte) {
    // Byte 0x80 reads entry 0, U+20AC; a byte outside the range is its own code point, as 0xE9 is
    // U+00E9.
    if (byte >= 0x80 && byte <= 0x9F) return QChar(kHighControls[byte - 0x80]);
    return QChar(char16_t(byte));
}

QString TextFromWindows1252(const char* text, int length) {
    if (!text) return QString();
    // With a length given, NUL bytes inside it are converted like any other.
    if (length < 0) length = int(std::strlen(text));
    QString result;
    result.reserve(length);
    for (int i = 0; i < length; ++i)
        result.append(CharFromWindows1252(static_cast<unsigned char>(text[i])));
    return result;
}

std::string TextToWindows1252(const QString& text) {
    constexpr unsigned kBytes = 256;
    std::string bytes;
    bytes.reserve(size_t(text.size()));
    // The loop sees UTF-16 units, so a surrogate pair yields two '?'.
    for (QChar character : text) {
        char byte = '?';
        // Starting at 1 means a NUL character also becomes '?'.
        for (unsigned candidate = 1; candidate < kBytes; ++candidate)
            if (CharFromWindows1252(static_cast<unsigned char>(candidate)) == character) {
                byte = static_cast<char>(candidate);
                break;
            }
        bytes.push_back(byte);
    }
    return bytes;
}

} // namespace gdi
