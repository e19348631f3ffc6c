#pragma once

#include <cstdint>
#include <string_view>

// The shapes of note heads as the placement rules tell them apart by the
// head glyph's name. A grace head carries the same words after "Grace".
class NoteHead {
public:
    enum class Shape {
        Ordinary, // "DoppioIntero", "Intero", "Meta", "Quarto": centred on the step
        Cross,    // "Croce", "Linea"
        Diamond,  // "LosangaVuota", "LosangaPiena"
        Other,    // any other name, "Custom" among them
    };

    // The shape of the first word, in the order above, that the name contains.
    static Shape ShapeContaining(std::string_view name);
    // The shape whose word is the whole name (after "Grace" for a grace head);
    // the drawing adjustments compare whole names.
    static Shape ShapeNamed(std::string_view name, bool grace);
};
