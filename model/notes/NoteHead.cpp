/*
 * Sorts note-head glyph names into the shape classes that placement and drawing rules ask about.
 * Both lookups walk one word table and end in Other when no word fits, as with an empty name.
 */
#include "model/notes/NoteHead.h"

namespace {
struct ShapeWord {
    const char* word;
    NoteHead::Shape shape;
};

// In the order in which the names are searched: "Intero" must come after "DoppioIntero".
const ShapeWord kWords[] = {
    {"DoppioIntero", NoteHead::Shape::Ordinary}, {"Intero", NoteHead::Shape::Ordinary},
    {"Meta", NoteHead::Shape::Ordinary},         {"Quarto", NoteHead::Shape::Ordinary},
    {"Croce", NoteHead::Shape::Cross},           {"Linea", NoteHead::Shape::Cross},
    {"LosangaVuota", NoteHead::Shape::Diamond},  {"LosangaPiena", NoteHead::Shape::Diamond},
};

constexpr std::string_view kNoteHeadGracePrefix = "Grace";
} // namespace

// "GraceMeta" contains "Meta" and gives Ordinary here, so no grace flag is needed.
NoteHead::Shape NoteHead::ShapeContaining(std::string_view name) {
    for (const ShapeWord& entry : kWords)
        if (name.find(entry.word) != std::string_view::npos) return entry.shape;
    return Shape::Other;
}

NoteHead::Shape NoteHead::ShapeNamed(std::string_view name, bool grace) {
    if (grace) {
        // With the flag set, "GraceMeta" gives Ordinary and plain "Meta" gives Other.
        if (name.substr(0, kNoteHeadGracePrefix.size()) != kNoteHeadGracePrefix) return Shape::Other;
        name.remove_prefix(kNoteHeadGracePrefix.size());
    }
    for (const ShapeWord& entry : kWords)
        if (name == entry.word) return entry.shape;
    return Shape::Other;
}
