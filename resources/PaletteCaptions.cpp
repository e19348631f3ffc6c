/*
 * Finds a palette's caption by scanning a small table for its tool-bar resource id; the text is a
 * string literal, so callers never free it.
 */
#include "resources/PaletteCaptions.h"

#include "resources/PictureIds.h"

namespace {
struct Caption {
    int toolbarResource;
    const char* text;
};
const Caption kCaptions[] = {
    {kSwitchPaletteResource, "Gen."},
    {kNotePaletteResource, "Notes"},
    {kClefPaletteResource, "Clés"},
    {kDynamicsPaletteResource, "Dynamiques"},
    {kArticulationPaletteResource, "Articulations"},
    {kSymbols1PaletteResource, "Symboles 1"},
    {kSymbols2PaletteResource, "Symboles 2"},
    {kSymbols3PaletteResource, "Symboles 3"},
    {kTextPaletteResource, "Texte"},
    {kGraphicsPaletteResource, "Graphique"},
};
} // namespace

const char* PaletteCaption(int toolbarResource) {
    for (const Caption& caption : kCaptions)
        if (caption.toolbarResource == toolbarResource) return caption.text;
    // The main tool bar, 128, has no row and ends here.
    return nullptr;
}
