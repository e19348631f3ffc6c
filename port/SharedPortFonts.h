#pragma once

#include <string_view>

class GraphicPort;
class WFont;

// One port font per face for the whole program, never freed. Every port makes
// its fonts as WinFont, a face name that it selects when it draws, so any port
// draws with a font that another one made, and a loaded object needs no port
// to get one. Sharing also keeps the run-time font word that text and glyph
// records store the same across a save and a reload in one run.
WFont* SharedPortFont(GraphicPort* port, std::string_view face);
