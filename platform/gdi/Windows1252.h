#pragma once

#include <QChar>
#include <QString>

#include <string>

// Names and texts of documents are Windows-1252 bytes. These turn them into
// Unicode at the edge of the graphics layer: 0x80-0x9F hold the code page's
// punctuation and letters, not the control characters of Latin-1. The five
// bytes the code page leaves undefined keep their own code point.
namespace gdi {

QChar CharFromWindows1252(unsigned char byte);
// `length` < 0: the text runs to its terminating NUL.
QString TextFromWindows1252(const char* text, int length = -1);
// The bytes of a text in the code page; a character it cannot hold becomes '?'.
std::string TextToWindows1252(const QString& text);

} // namespace gdi
