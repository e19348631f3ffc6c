#pragma once

#include <QString>

// Texts stored in documents (glyph names, face names, glyph characters) are
// Windows-1252 bytes; Qt works in Unicode. These convert at that boundary.

// The Unicode character of one byte. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 character of the same value.
char16_t Windows1252ToUnicode(unsigned char byte);

// A NUL-terminated Windows-1252 text as a QString.
QString Windows1252ToQString(const char* text);
