#pragma once

#include <cstdint>

class Document;
class GraphicPort;
class MeasureStaff;
class PageText;
class Staff;
class WindowSheet;
class WindowZuna;

// Whole pages taken out of a score: the pages go with everything on them,
// the later pages are numbered on, and the first measure after them keeps
// the meter and the tempo that were in force there. Runs inside the caller's
// edit step, so that one Undo brings the pages back.

enum class PageDeletion {
    Deleted,
    // The range does not lie within the pages of the score: nothing changed.
    OutOfRange,
    // The range covers every page: nothing changed; the command says
    // kCannotDeleteAllPages.
    AllPages,
};

// The refusal of the remove-pages command when its range covers every page.
inline constexpr const char* kCannotDeleteAllPages = "Impossible de supprimer toutes les pages!";

// Deletes the pages numbered from..to (1-based, from <= to). A range that
// covers every page is refused before anything happens. Otherwise a cut left
// pending is finished first, even when the range lies outside the score: the
// clipboard may name objects on those pages. Ties that join a note of those pages to a note
// outside them go first, each giving its first note its note-off and its
// last note its note-on, so that nothing is left sounding or silent. When
// the pages held the last change of meter before the first measure after
// them, and that measure shows no time signature of its own, it gets one on
// every staff with the deleted signature's glyph; when a tempo mark in force
// there goes and the tempo left in force differs, a copy of it stands at that
// measure's start. Measures are not renumbered and the page strip is not laid
// out again: the caller does both. The window's current page is not changed;
// what the sheet showed of a deleted page is not erased: the caller moves the
// window to a page that remains and redraws it in full.
PageDeletion DeletePages(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t from, int16_t to);
// The same on the score window's document, port and sheet.
PageDeletion DeletePages(WindowZuna* window, int16_t from, int16_t to);
// Deletes the pages numbered from..to that a change of layout left without
// systems (a reflow of measures, a new count of systems a page). Their free
// texts (a title, a "D.C. al Fine") are the user's, not the layout's: they
// go first onto the page before the range (the one after it when the range
// starts the score), where they keep their places from its margins, unless a
// place prints the text across that page's staves: it then stands below the
// page's last staff. A range that covers every page changes nothing.
PageDeletion DeleteEmptiedPages(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t from,
                                int16_t to);
// A free text carried onto another page by a new layout, once the systems
// of its page stand where the layout puts them: a text printed across the
// page's staves goes below the page's last staff, where the music ends (as
// far as the paper reaches); any other keeps its place.
void KeepCarriedTextClearOfTheMusic(GraphicPort* port, WindowSheet* sheet, PageText* text);

// Where a time signature stands at the start of a system's first measure:
// after the measure staff's key signature (its width at the staff's line
// space and 100 more), then 500 after a start clef, 100 otherwise.
int32_t SystemStartTimeSignatureX(GraphicPort* port, MeasureStaff* measureStaff, Staff* staff);
