#pragma once

#include <string>
#include <utility>
#include <vector>

class DrawPatch;
class WinPort;
class Page;
struct Surface;

// What a drawn page shows where its objects are laid out: a picture kept for
// the eye is also checked by these, so that a symbol that is laid out but not
// drawn (or drawn elsewhere) fails its test.

// A named object of a drawn page.
using NamedObject = std::pair<std::string, DrawPatch*>;

// The clefs, key signatures, time signatures and other staff symbols with a
// glyph on the staves of the page, named by their kind, system, measure and
// staff ("TimeSignature 1.2.3": the third staff of the second measure of the
// first system, counted from 1).
std::vector<NamedObject> GlyphStaffSymbolsOf(Page* page);

// The chords (through the chord symbols that draw them) and the rests that
// are not hidden, of the page's voices, named "chord" or "rest" with their
// system, measure and staff as above. A chord symbol holding chords of two
// voices or staves comes once for each.
std::vector<NamedObject> VoiceSymbolsOf(Page* page);

// The attributes of the page's chords and shown rests (articulations, dots,
// accidentals, lyrics, tremolos, tuplets through their first marks ...),
// named by kind, system, measure and staff.
std::vector<NamedObject> AttributesOf(Page* page);

// The names of the objects that the picture of their page (drawn with the
// port's origin at 0, 0) does not show: each object is drawn alone on a blank
// surface, and the ink it puts inside its bounds (as it files them into a
// sheet, widened by a few pixels) must be ink in the picture too. An object
// that draws nothing there, or has no bounds on the page, is named as well.
// Empty when every object shows.
std::vector<std::string> ObjectsWithoutInk(WinPort* port, Page* page, const Surface& picture,
                                           const std::vector<NamedObject>& objects);
