#include "port/SharedPortFonts.h"

#include "port/GraphicPort.h"
#include "port/WinFont.h"

#include <map>
#include <string>

WFont* SharedPortFont(GraphicPort* port, std::string_view face) {
    // The table itself is never destroyed either, so that the fonts stay
    // reachable to the end of the program.
    static auto& fonts = *new std::map<std::string, WFont*, std::less<>>;
    auto found = fonts.find(face);
    if (found != fonts.end()) return found->second;
    const std::string name(face);
    WFont* font = port ? port->NewFont(name.c_str()) : new WinFont(name.c_str());
    if (font) fonts.emplace(name, font);
    return font;
}
