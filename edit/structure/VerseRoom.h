#pragma once

#include <cstdint>
#include <vector>

class Document;
class GraphicPort;
class System;

// The room a system keeps below a staff for the verses sung under it, read
// from the ink that is drawn: the ink of every syllable of the staff's lyrics
// (Liriche::GetPageInk), each verse and each line of it, stands at least a
// line space clear of the ink of the staff below: of its top line, and of
// the heads, ledger lines and stems its chords draw over the same stretch of
// the page. The staves move as a whole, so that a verse stays on one line. Where it does not, the staff
// below and every staff under it move down, their lyrics with them, and the
// system grows by as much; nothing ever moves up, so the distance the user
// set between the staves stays the least one. The last staff's verses are not
// measured: they hang below the system. Every command that adds or changes
// verses, or moves staves under them, runs it inside its edit step; a null
// port measures nothing.

// The verses of the voices sung on one staff stand one under another, in the
// order of the voices' numbers: a voice's highest verse a verse step (two
// line spaces, as between the verses of one note) under the lowest verse of
// the voices before it, its ink clear of theirs, so that the syllables of two
// voices never print over each other. A voice's verses move down together;
// nothing moves up. Run for every system by the two rules below, before the
// room under the staves is measured. Whether a lyric moved.
bool SetVersesOfVoicesApart(GraphicPort* port, System* system);

// The verses sung under each staff of the system stand under the staff's
// own music: every syllable's ink a quarter of a line space clear of the ink
// of the staff's chords (heads, ledger lines, stems, flags), the beams and
// the slurs under them over the same stretch of the page, so that a stem
// turned down, a beam or a slur under the notes never runs into a word. Where it does not, all the staff's
// verses in the system move down together, each verse on one line, keeping
// their steps; nothing moves up. Music reaching over to another staff (a
// cross-staff chord, beam or slur) is left out, as are lyrics standing over the
// staff's bottom line. Run for every system by the two rules below, after
// the voices' verses are set apart and before the room under the staves is
// measured. Whether a lyric moved.
bool SetVersesUnderTheMusic(GraphicPort* port, System* system);

// The staves of the system moved apart where its verses need room; how much
// the system grew (0 when nothing moved).
int32_t GiveVersesRoom(GraphicPort* port, System* system);

// The one rule for systems that grew: every system of the document first
// gives its verses room, and the systems under one that grew move down by as
// much on its page, keeping the room between the systems as far as the page
// holds them; then the systems that grew past their page go on to the next
// pages, and the page strip, the first systems' indents and the measures of
// the systems that moved follow them. Returns whether the verses moved
// staves or lyrics: the caller redraws the window in full.
bool KeepGrownSystemsOnPages(GraphicPort* port, Document* document);

// The same after an edit that brought verses into the given systems (the
// lyric tool, a paste): only those are measured, and the systems are dealt
// over the pages again only when one of them grew. True when one grew or
// the verses of two voices were set apart: the caller redraws in full.
bool KeepRoomForVerses(GraphicPort* port, Document* document, const std::vector<System*>& systems);
