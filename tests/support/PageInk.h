#pragma once

#include "support/PagePlaces.h"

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

// The faults of a drawn page's ink as a musician reading the print finds
// them. Every object of the page is drawn alone, as the printed page draws
// it (a spanning symbol once, through its first anchor), on a surface fine
// enough that a line space is some fourteen pixels, and its ink is given an
// owner: the music of one staff of a system (its lines, chords, rests, clefs,
// keys and meters, beams, ties, slurs, tuplets and the attributes of its
// notes; a chord reaching over two staves belongs to both), the bar lines of
// a system, or the mark itself (a syllable, a dynamic, a hairpin or other
// line, a text, a tempo mark, a measure number, a page text). Then:
// - no two owners' ink meets, beyond what engraving allows: a staff's music
//   on its own lines and on the bar lines, lines (hairpins, octave, trill and
//   pedal lines, endings, drawn lines) across staff and bar lines;
// - no system's ink reaches into the band of another's: the lowest ink of a
//   system stands above the highest of the one under it;
// - nothing is drawn off the paper.
// `placedByHand` (objects) and `symbolsByHand` (chords and rests) are the
// user's and meet what they may, where the user put them. Each fault is one line naming the page, the
// objects by kind, text, system, measure and staff, and where they meet.
std::vector<std::string> InkFaults(Page* page, const ObjectsPlacedByHand& placedByHand = {},
                                   const SymbolPlaces& symbolsByHand = {});
