#pragma once

#include <cstddef>
#include <string_view>

class FontPair;

// The program's font substitution table: document face names mapped to the
// faces of the program's own (platform/ProgramFaces.h) that draw them, kept in
// ascending byte order of the document name. Every font the drawing port makes
// takes its face through Lookup first; a face the table leaves as it is draws
// with the program's face for that name (ProgramFaces::Resolve), never with a
// face of the host.
// One table exists for the run of the program (Instance); it is stored in the
// registry between runs as a multi-string of name pairs.
class FontList {
public:
    FontList() = default;
    ~FontList();
    FontList(const FontList&) = delete;
    FontList& operator=(const FontList&) = delete;

    static FontList& Instance();

    FontPair* Add(const char* docFontName, const char* sysFontName);
    bool Contains(const char* docFontName) const;
    int Count() const;
    // Bytes of the stored form: each pair's two names with their NULs, then one more NUL.
    int GetMultiStringSize() const;
    // The face to draw a document face with: the pair's system face, or the name itself
    // when it has no pair or its pair says "?". The result points into the table or is the argument.
    const char* Lookup(const char* faceName) const;
    void Clear();

    // Adds the faces of the current score window's document that the table
    // lacks: its text fonts and the faces of its music-font symbols (composites
    // member by member). A new face maps to itself when the program brings a
    // face of exactly that name, else to "?". Faces already present
    // are left alone. The walk over the document belongs to the window layer,
    // which installs it at start-up; collecting before that is a consistency
    // failure.
    void CollectDocumentFonts();
    using DocumentFontsCollector = void (*)(FontList& list);
    // Installs the walk (null removes it).
    static void InstallDocumentFontsCollector(DocumentFontsCollector collector);
    void AddTextFont(std::string_view face) { AddFace(face); }
    void AddSimpleFont(std::string_view face) { AddFace(face); }

    FontPair* First() const { return _first; }

    // Stored form: for each pair the document name, NUL, the system name, NUL; a final NUL.
    // Parsing never reads past `size` bytes, stops at the first empty name and
    // keeps the first pair of a document name stored twice.
    void ParseMultiString(const char* value, std::size_t size);
    // Writes the stored form into a buffer of `size` bytes (at least GetMultiStringSize()).
    bool WriteMultiString(char* buffer, std::size_t size) const;

private:
    void AddFace(std::string_view face);

    FontPair* _first = nullptr;
};
