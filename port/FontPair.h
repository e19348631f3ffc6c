#pragma once

// One entry of the font substitution table: the face a document names and the
// installed face that stands in for it. The system name "?" means no
// substitution: the document face is passed on unchanged. Names are
// Windows-1252 bytes, as documents store them.
class FontPair {
public:
    FontPair(const char* fontDoc, const char* fontSys);
    ~FontPair();
    FontPair(const FontPair&) = delete;
    FontPair& operator=(const FontPair&) = delete;

    void SetSystemName(const char* name);

    char* docFontName;
    char* sysFontName;
    FontPair* next = nullptr;
};
