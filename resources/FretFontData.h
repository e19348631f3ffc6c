#pragma once

#include <cstddef>
#include <vector>

// The three fret fonts of the guitar chord diagrams as the program carries
// them: each a TrueType font, zlib-compressed behind its length as four
// big-endian bytes (the form qUncompress reads). FretFontData.cpp is made by
// resources/fonts/make-fret-fonts from the voicings beside it.
class FretFontData {
public:
    struct Face {
        const char* name;
        const unsigned char* data;
        std::size_t size;
    };
    static std::vector<Face> Faces();
};
