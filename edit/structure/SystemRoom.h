#pragma once

#include "edit/structure/PartPages.h"

#include <cstdint>
#include <limits>
#include <vector>

class Document;
class GraphicPort;
class Page;

// The room of a score's systems on their pages, read from the ink that is
// drawn (PageInkReach: notes and ledger lines, lyrics, dynamics, lines,
// texts, tempo marks, measure numbers):
// - the first system of a page stands with its highest ink a line space
//   under the ink of the page's titles (its free texts that begin above the
//   first system's last staff line), and its drawn ink under the paper's top
//   edge (a page without titles keeps its first system where it is dealt
//   while the ink stays on the paper);
// - every other system stands with its highest ink a line space under the
//   lowest ink of the system above it.
// A layout deals the systems first (even steps from the top margin, a
// share of the page each); this rule then moves down the systems whose ink
// does not stand so, and nothing up, so that a page whose systems are clear
// keeps them where they stand (a page without titles keeps its first system
// where it is dealt). A first system moved under the titles takes the
// others down by less, in proportion to their distance from the bottom
// margin, so that systems dealt at even steps stay at even steps. Where the page's last system would then
// reach past the bottom margin or its ink past the paper, the page's systems stand as close as their ink
// allows from under the titles, the room left shared evenly under them; where even that does not fit, they
// stand as the layout dealt them, moved down together as far as the first needs and the last one's staves
// stay within the bottom margin: the count of systems a page holds is the user's, and their ink may then
// meet. The page's texts keep their places: they are the user's.
//
// Every door that lays systems on a page, or makes a system's ink grow,
// calls it inside its edit step, after its own layout: "Centrage
// automatique", "Mise en page", "Nb. de systèmes par page", "Nb. de mesures
// par système" and a tempo mark set by "Tempo"; a click of the note or clef
// tools on the clicked page (a note written high over its staff or low under
// it), a clef on the pages whose notes it moved. Pages `fromPage` to
// `toPage` (numbered from 1) are laid out. A null port measures nothing.
// Returns whether a system moved: the caller redraws the window in full.
bool KeepSystemsClearOnPages(GraphicPort* port, Document* document, int16_t fromPage = 1,
                             int16_t toPage = std::numeric_limits<int16_t>::max());

// The page's systems spread over its height with their staves, as
// "Centrage automatique > Portées" spreads them (SpreadSystemsOnPage: each
// system's staves spread over an even share of the page), then, where the
// page cannot hold every system's ink (PageInkReach) under its titles and a
// line space clear of the next system's, each system of two staves or more
// has its staves drawn closer by an even share of the room the page lacks:
// the spread is the door's, and it leaves the ink room, which
// KeepSystemsClearOnPages then keeps (a tempo mark raised over an octave
// line over the top staff, syllables and a pedal line under the lowest
// reach further than a share of the page leaves between the staff lines).
// Inside the caller's edit step; the caller then keeps the systems clear.
void SpreadSystemsForTheirInk(GraphicPort* port, Document* document, Page* page);

// The same on one page after an edit that may have made its systems' ink
// grow (a click of the note or clef tools): only where a system's ink now reaches
// farther above or below its staves than `before` (PageInkReach of the page
// before the edit) says, so that an edit that grows no system leaves the
// page as the user laid it. Returns whether a system moved.
bool KeepSystemsClearWhereTheyGrew(GraphicPort* port, Document* document, Page* page,
                                   const std::vector<InkReach>& before);

// The same on pages `fromPage` to `toPage` (numbered from 1), but only on
// those whose ink reaches off the paper (over its top edge, past its bottom
// edge): a door that writes music without laying its pages out (opening a
// file, a recording, a paste) leaves every other page as the user
// laid it. Returns whether a system moved.
bool KeepSystemsOnThePaper(GraphicPort* port, Document* document, int16_t fromPage = 1,
                           int16_t toPage = std::numeric_limits<int16_t>::max());
