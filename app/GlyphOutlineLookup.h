#pragma once

// Installs the glyph lookup of the pictures drawn from the music fonts
// (GlyphOutlines): the built-in glyph table, the accidental grammar and the
// dynamics grammar say which characters a glyph name draws. Needs the music
// fonts loaded.
void InstallGlyphOutlineLookup();
