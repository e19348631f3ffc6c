#pragma once

// The captions of the floating palettes, by their tool-bar resources: short
// enough for the title bar of a palette two buttons wide ("Gen.", "Symboles 1").
// Null for a resource that is not a palette of symbols or the switch palette.
const char* PaletteCaption(int toolbarResource);
