#pragma once

#include <cstdint>
#include <vector>

class Document;
class GraphicPort;
class Page;
class System;
class WindowSheet;

// The pages of an extracted part laid out as a part's pages stand, once the
// part has its own window: a part copies the score's page and system breaks,
// which leave a one-staff part with a few small systems spread over the
// height the score's tall systems took. Its systems are dealt again from the
// top of its first page, as many to a page as stand one below the other a
// readable distance apart (the room a staff's notes and marks take above and
// below it), the last page holding what is left; each page's systems stand at
// the even steps of a full page from its top margin, so that the last page's
// few stand at its top as on the pages before. The measures stay in their
// systems.

// How many of the document's systems a page holds: its tallest system's
// staves and the room below them, over the smallest usable page height; at
// least 1, at most kMostPartSystemsPerPage. 1 for a document without staves.
// The room is kPartSystemRoom line spaces of the largest staff, more where
// the ink reaching farthest below a system's last staff and the ink reaching
// farthest above a system's first staff need more, with kPartMarksClearance
// line spaces between them: the bounds, as drawn through `port`, of
// everything the page's drawing files for a system (notes with their ledger
// lines, stems, beams, rests, lyrics, dynamics, lines, texts, tempo marks,
// measure numbers). Without a port the staves alone count.
int16_t PartSystemsPerPage(Document* document, GraphicPort* port = nullptr);
// How far a system's ink reaches above its first staff line (up) and below
// its last (down), page units; 0 where it stays within.
struct InkReach {
    int32_t up = 0;
    int32_t down = 0;
};
// The reach of the ink of each system of the page, in page order, read
// through `port` from the bounds of everything the page's drawing files for
// the system (its staves, measures and their numbers, chords with their
// notes, ledger lines, stems and attributes, beams, rests, lyrics, dynamics,
// hairpins and other lines, texts, tempo marks, endings). A piece of ink
// standing nearer the staves of another system of the page (a tie or a line
// running on over a system break, drawn from its first anchor) counts for
// that one; a tempo mark counts for its own system, over whose music it
// stands. A system without staves reaches nowhere.
std::vector<InkReach> PageInkReach(GraphicPort* port, Page* page);

// How far the system's lyrics reach below the page y `bottom`, as drawn
// through `port`; 0 where they stay above it.
int32_t LyricsReachBelow(GraphicPort* port, System* system, int32_t bottom);
// Deals the systems so over the pages (new pages take the last one's
// margins, emptied pages go with their free texts kept on the page before
// them), then lays out the page strip and the first systems' indents again.
// Each page first gets a top margin deep enough that the ink over its first
// system stands on the paper and a line space below the free texts printed
// above that system as the score stood (the titles), the texts kept where
// they print.
// Runs inside the caller's edit step, if any; a null sheet means no window
// shows the part yet.
void LayOutPartPages(GraphicPort* port, WindowSheet* sheet, Document* document);

// The least room between one system's last staff and the next one's first,
// in line spaces of the largest staff: ledger lines, dynamics and lyrics below
// a staff, ledger lines and articulations above the next.
inline constexpr int32_t kPartSystemRoom = 6;
// The line spaces kept between a system's lowest lyric and the highest tempo
// mark or measure number of the system under it.
inline constexpr int32_t kPartMarksClearance = 1;
// A dozen single staves to a page at most, as an engraved part holds.
inline constexpr int16_t kMostPartSystemsPerPage = 12;
