#pragma once

#include <cstdint>
#include <string>

class ClafSignature;
class DocStaff;
class Document;
class GraphicPort;
class Measure;
class Page;
class WindowSheet;

// New pages of a score, modelled on an existing page (the prototype): the
// same margins and number of systems, each system built from the
// corresponding system of the prototype with empty measures in the meter of
// the music before them. Around that the music stays readable: pages put in
// front of the first page take over its time signatures, and the key in
// force before new pages is repeated at the start of each of their systems.
// Runs inside the caller's edit step.

// Inserts `count` pages after page `after` (0: in front of the first page)
// and numbers the later pages on. The prototype is page `after`, with its
// last measure as the model of the new measures; in front of the first page
// it is the first page with the document's first measure. A prototype page
// without music lends its margins, and the nearest page with music (before
// it, else after it) its systems; when no page has music the new pages are
// empty. A document without pages gets `count` empty pages. Returns the last page inserted; null, with
// nothing changed, when `after` lies beyond the last page or `count` is below
// 1. The new systems continue the page strip from the end of the page before
// them: the caller lays the strip out again. A slur, line or repeat ending
// over the place gets its anchors in the new measures (SpannerAnchorFit).
Page* InsertPages(Document* document, int16_t after, int16_t count, GraphicPort* port);
// The prototype's margins and system count, and a system built on each of its
// systems; then the measures are numbered again.
void BuildPageFromPrototype(Document* document, Page* page, Page* prototype, Measure* prototypeMeasure);
// The time signatures of the first measure of the old first page (or of the
// first page after it with music) move to the document's new first measure, staff by staff, placed after its
// key signature and start clef. A staff whose old first measure shows none keeps the new measure as it is.
void MoveTimeSignaturesToNewFirstMeasure(Document* document, Page* oldFirstPage, GraphicPort* port);
// After InsertPages with the same arguments: every system of the new pages
// gets, on every staff, the key signature in force before them (the one found
// last in the system before them; key 0 when none is). New pages without
// music get nothing.
void CarryKeySignaturesOntoNewPages(Document* document, int16_t after, int16_t count, GraphicPort* port,
                                    WindowSheet* sheet);
// The key signature of the document staff found walking back from the
// measure before `measure` through that measure's system; null when there is
// no measure before or the system shows none up to there.
ClafSignature* FindKeySignatureBefore(Document* document, Measure* measure, DocStaff* docStaff);
// Every system after the one holding the measure before `first` (after
// `first`'s own when there is none), through the system holding `last`, gets
// the key signature in its first measure on the document staff, under the
// glyph name with every natural ('b') taken out; one already there is
// replaced.
void SetSystemStartKeySignatures(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* first,
                                 Measure* last, DocStaff* docStaff, const std::string& glyphName, int8_t key,
                                 uint8_t mode);
// Puts a key signature with that glyph (none for a name that shows nothing),
// key and mode at the start of the document staff's measure staff of the
// measure, replacing the one there (erased, its glyph given back).
void InsertKeySignature(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure,
                        DocStaff* docStaff, const std::string& glyphName, int8_t key, uint8_t mode);
